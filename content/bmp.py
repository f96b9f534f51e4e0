"""Windows bitmap files in the one form the album reads: a 14-byte file header, a 40-byte
BITMAPINFOHEADER, no colour table, 24-bit bottom-up rows padded to 4 bytes."""

import struct

HEADER_SIZE = 14 + 40


def stride(width):
    return (3 * width + 3) & ~3


def encode(img):
    """The bytes of a 24-bit bitmap file holding the RGB image img."""
    img = img.convert("RGB")
    width, height = img.size
    row_bytes = stride(width)
    pad = b"\0" * (row_bytes - 3 * width)
    bgr = img.tobytes("raw", "BGR")
    rows = [bgr[y * 3 * width:(y + 1) * 3 * width] + pad for y in range(height - 1, -1, -1)]
    pixels = b"".join(rows)
    file_header = struct.pack("<2sIHHI", b"BM", HEADER_SIZE + len(pixels), 0, 0, HEADER_SIZE)
    info_header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 0, 0, 0, 0)
    return file_header + info_header + pixels
