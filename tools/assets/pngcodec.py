"""A small pure-Python PNG codec for the asset tools (standard library only).

read()   decodes 8-bit grey, grey+alpha, RGB, RGBA and palette images (non-interlaced) to RGBA bytes.
write()  encodes RGBA bytes deterministically (no time or text chunks, fixed filter choice, zlib 9).
strip()  copies a PNG keeping only the chunks that define the picture, so that files rendered by
         other programs carry no time stamps or tool versions.
header() reads just the size and format, for checks that must not decode every pixel.
"""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
PICTURE_CHUNKS = (b"IHDR", b"PLTE", b"tRNS", b"IDAT", b"IEND")
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


class PngError(ValueError):
    pass


def chunks(data):
    """Yields (type, payload) for each chunk; raises PngError on a bad signature, length or CRC."""
    if data[:8] != SIGNATURE:
        raise PngError("not a PNG signature")
    pos = 8
    while pos < len(data):
        if pos + 8 > len(data):
            raise PngError("truncated chunk header at %d" % pos)
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        end = pos + 12 + length
        if end > len(data):
            raise PngError("chunk %r runs past the end of the file" % kind)
        payload = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[end - 4:end])
        if zlib.crc32(kind + payload) & 0xFFFFFFFF != crc:
            raise PngError("bad CRC in chunk %r" % kind)
        yield kind, payload
        pos = end
        if kind == b"IEND":
            return
    raise PngError("no IEND chunk")


def header(data):
    """Returns (width, height, bit_depth, colour_type, interlace) of PNG bytes."""
    kind, payload = next(chunks(data))
    if kind != b"IHDR" or len(payload) != 13:
        raise PngError("first chunk is not IHDR")
    w, h, depth, ctype, _comp, _filt, interlace = struct.unpack(">IIBBBBB", payload)
    if w == 0 or h == 0:
        raise PngError("empty picture")
    return w, h, depth, ctype, interlace


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(raw, width, height, bpp):
    stride = width * bpp
    out = bytearray(stride * height)
    prev = bytearray(stride)
    pos = 0
    for y in range(height):
        if pos + 1 + stride > len(raw):
            raise PngError("image data too short")
        ftype = raw[pos]
        row = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if ftype == 1:
            for i in range(bpp, stride):
                row[i] = (row[i] + row[i - bpp]) & 0xFF
        elif ftype == 2:
            row = bytearray(((r + p) & 0xFF) for r, p in zip(row, prev))
        elif ftype == 3:
            for i in range(stride):
                left = row[i - bpp] if i >= bpp else 0
                row[i] = (row[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif ftype == 4:
            for i in range(stride):
                left = row[i - bpp] if i >= bpp else 0
                upleft = prev[i - bpp] if i >= bpp else 0
                row[i] = (row[i] + _paeth(left, prev[i], upleft)) & 0xFF
        elif ftype != 0:
            raise PngError("unknown filter type %d in row %d" % (ftype, y))
        out[y * stride:(y + 1) * stride] = row
        prev = row
    if pos != len(raw):
        raise PngError("image data has %d extra bytes" % (len(raw) - pos))
    return out


def decode(data):
    """Decodes PNG bytes to (width, height, rgba bytearray), rows top to bottom."""
    width = height = None
    palette = b""
    trns = b""
    idat = []
    for kind, payload in chunks(data):
        if kind == b"IHDR":
            width, height, depth, ctype, interlace = header(data)
        elif kind == b"PLTE":
            palette = payload
        elif kind == b"tRNS":
            trns = payload
        elif kind == b"IDAT":
            idat.append(payload)
    if width is None:
        raise PngError("no IHDR")
    if depth != 8 or ctype not in CHANNELS:
        raise PngError("unsupported format: depth %d, colour type %d" % (depth, ctype))
    if interlace:
        raise PngError("interlaced pictures are not supported")
    try:
        raw = zlib.decompress(b"".join(idat))
    except zlib.error as exc:
        raise PngError("bad image data: %s" % exc) from None
    n = CHANNELS[ctype]
    px = _unfilter(raw, width, height, n)
    if ctype == 6:
        return width, height, px
    rgba = bytearray(width * height * 4)
    if ctype == 2:
        rgba[0::4], rgba[1::4], rgba[2::4] = px[0::3], px[1::3], px[2::3]
        rgba[3::4] = b"\xff" * (width * height)
    elif ctype == 0:
        rgba[0::4] = rgba[1::4] = rgba[2::4] = px
        rgba[3::4] = b"\xff" * (width * height)
    elif ctype == 4:
        rgba[0::4] = rgba[1::4] = rgba[2::4] = px[0::2]
        rgba[3::4] = px[1::2]
    else:
        if not palette:
            raise PngError("palette picture without PLTE")
        alpha = trns + b"\xff" * (256 - len(trns))
        table = [palette[i * 3:i * 3 + 3] + alpha[i:i + 1] for i in range(len(palette) // 3)]
        try:
            rgba = bytearray(b"".join(table[i] for i in px))
        except IndexError:
            raise PngError("palette index out of range") from None
    return width, height, rgba


def read(path):
    with open(path, "rb") as f:
        return decode(f.read())


def _chunk(kind, payload):
    return struct.pack(">I", len(payload)) + kind + payload + struct.pack(
        ">I", zlib.crc32(kind + payload) & 0xFFFFFFFF)


def encode(width, height, rgba):
    """Encodes RGBA bytes as an 8-bit RGBA PNG. Each row uses the Up filter except the first
    (Sub), a fixed choice that keeps output identical for identical input."""
    stride = width * 4
    if len(rgba) != stride * height:
        raise ValueError("pixel buffer is %d bytes, expected %d" % (len(rgba), stride * height))
    parts = []
    prev = None
    for y in range(height):
        row = rgba[y * stride:(y + 1) * stride]
        if prev is None:
            out = bytearray(row)
            for i in range(stride - 1, 3, -1):
                out[i] = (row[i] - row[i - 4]) & 0xFF
            parts.append(b"\x01" + bytes(out))
        else:
            parts.append(b"\x02" + bytes(((a - b) & 0xFF) for a, b in zip(row, prev)))
        prev = row
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    idat = zlib.compress(b"".join(parts), 9)
    return SIGNATURE + _chunk(b"IHDR", ihdr) + _chunk(b"IDAT", idat) + _chunk(b"IEND", b"")


def write(path, width, height, rgba):
    with open(path, "wb") as f:
        f.write(encode(width, height, rgba))


def strip(data):
    """Returns PNG bytes with only the picture-defining chunks, IDAT merged into one chunk."""
    out = [SIGNATURE]
    idat = []
    for kind, payload in chunks(data):
        if kind == b"IDAT":
            idat.append(payload)
        elif kind in PICTURE_CHUNKS:
            if idat:
                out.append(_chunk(b"IDAT", b"".join(idat)))
                idat = []
            out.append(_chunk(kind, payload))
    return b"".join(out)
