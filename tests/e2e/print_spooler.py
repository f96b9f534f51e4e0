"""A private print spooler (CUPS) for tests that open the album's print dialog: one
default A4 queue that prints to a PDF file, all its state in a folder of the test's."""

import os
import socket
import subprocess

import harness

PDF_DRIVER = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd"


class PrintServer:
    """A private print spooler with the default queue FILEPDF (A4), which prints into
    out.pdf in `folder`, so that the album's Print opens the desktop's print dialog; all
    its state lies in `folder` (made if missing), which the test removes."""

    def __init__(self, folder):
        self.folder = folder
        folder.mkdir(exist_ok=True)
        # The spooler's filters run as another user and must reach the folder.
        folder.chmod(0o755)
        for sub in ("spool", "cache", "state", "log", "ppd"):
            (folder / sub).mkdir()
        self.socket = folder / "cups.sock"
        (folder / "cupsd.conf").write_text(
            f"Listen {self.socket}\nLogLevel warn\nWebInterface No\nBrowsing No\n"
            "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
        (folder / "cups-files.conf").write_text(
            f"FileDevice Yes\nServerRoot {folder}\nRequestRoot {folder}/spool\n"
            f"CacheDir {folder}/cache\nStateDir {folder}/state\nTempDir {folder}/spool\n"
            f"AccessLog {folder}/log/access_log\nErrorLog {folder}/log/error_log\n"
            f"PageLog {folder}/log/page_log\n")
        # What makes a program talk to this spooler only.
        self.env = {"CUPS_SERVER": str(self.socket), "CUPS_SERVERROOT": str(folder)}
        with open(folder / "log" / "cupsd.out", "wb") as out:
            self.daemon = subprocess.Popen(
                ["/usr/sbin/cupsd", "-f", "-c", str(folder / "cupsd.conf"), "-s", str(folder / "cups-files.conf")],
                env={**os.environ, **self.env}, stdout=out, stderr=subprocess.STDOUT)
        try:
            harness.wait_until(self.accepts, timeout=10, what="the print spooler")
            for arguments in (["-p", "FILEPDF", "-E", "-v", f"file://{folder}/out.pdf", "-P", PDF_DRIVER,
                               "-o", "PageSize=A4"],
                              ["-d", "FILEPDF"]):
                subprocess.run(["/usr/sbin/lpadmin", *arguments], env={**os.environ, **self.env},
                               check=True, capture_output=True)
        except BaseException:
            self.close()
            raise

    def accepts(self):
        with socket.socket(socket.AF_UNIX) as client:
            return client.connect_ex(str(self.socket)) == 0

    def page_log(self):
        """The spooler's log of printed sheets, one line per job and page count."""
        path = self.folder / "log" / "page_log"
        return path.read_text() if path.exists() else ""

    def close(self):
        if self.daemon.poll() is None:
            harness.end_process(self.daemon)
