# Shared by the scripts: the repository root, the job count, and installing the Debian
# packages a step needs (apt-get as root; otherwise the one command to run is printed).
set -euo pipefail

VELLUMORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
JOBS=${VELLUMORA_JOBS:-$(nproc)}

# need_packages LIST...: every package named in scripts/packages/LIST.txt (one per line,
# '#' starts a comment) is installed, or the script stops saying how to install them.
need_packages() {
    local wanted=() missing=() list pkg
    for list in "$@"; do
        while read -r pkg; do
            pkg=${pkg%%#*}
            pkg=${pkg//[[:space:]]/}
            [ -n "$pkg" ] && wanted+=("$pkg")
        done < "$VELLUMORA_ROOT/scripts/packages/$list.txt"
    done
    for pkg in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get -o DPkg::Lock::Timeout=600 update -qq
        apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    else
        echo "These Debian packages are needed. Install them with:" >&2
        echo "  sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
}
