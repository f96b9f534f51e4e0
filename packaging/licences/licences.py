"""The licence texts the album ships.

    licences.py folder OUT APACHE OFL_GZ
        OUT/Apache-2.0.txt and OUT/OFL-1.1.txt, with Windows line ends so that every
        Windows editor shows them.
    licences.py debian-copyright TEMPLATE OFL_GZ OUT
        The Debian copyright file: TEMPLATE, then the OFL-1.1 licence paragraph with the
        font's licence text in the machine-readable format's indented form.
"""

import gzip
import sys
from pathlib import Path


def windows_text(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def folder(out, apache, ofl):
    out = Path(out)
    out.mkdir(parents=True, exist_ok=True)
    (out / "Apache-2.0.txt").write_bytes(windows_text(Path(apache).read_text()))
    (out / "OFL-1.1.txt").write_bytes(windows_text(gzip.decompress(Path(ofl).read_bytes()).decode("utf-8")))


def debian_copyright(template, ofl, out):
    lines = gzip.decompress(Path(ofl).read_bytes()).decode("utf-8").replace("\r\n", "\n").split("\n")
    while lines and not lines[-1].strip():
        lines.pop()
    body = "".join(f" {line.rstrip()}\n" if line.strip() else " .\n" for line in lines)
    Path(out).write_text(Path(template).read_text().rstrip("\n") + "\n\nLicense: OFL-1.1\n" + body)


if __name__ == "__main__":
    command, *arguments = sys.argv[1:]
    {"folder": folder, "debian-copyright": debian_copyright}[command](*arguments)
