"""The album's 1024 x 768 picture as the layer shows it on a screen of another size: scaled
by one factor both ways to fit, centred, with black bars. The filter is the layer's own,
reproduced exactly: output pixel x of a picture D pixels wide samples the source (S pixels)
at p = max(0, ((2x + 1) * S * 256 - D * 256) // (2D)), at most (S - 1) * 256, between source
pixels p // 256 and the next (the last stands for itself), weight p % 256 for the second;
each channel is blended along rows, then along columns, each time as
(a * (256 - w) + b * w + 128) >> 8."""

from PIL import Image, ImageMath

SOURCE = (1024, 768)


def picture_rect(screen):
    """(left, top, width, height) of the picture on a screen of `screen` pixels."""
    width, height = screen
    if width * SOURCE[1] <= height * SOURCE[0]:
        size = (width, width * SOURCE[1] // SOURCE[0])
    else:
        size = (height * SOURCE[0] // SOURCE[1], height)
    return ((width - size[0]) // 2, (height - size[1]) // 2) + size


def _taps(source, output):
    for x in range(output):
        position = min(max(0, ((2 * x + 1) * source * 256 - output * 256) // (2 * output)),
                       (source - 1) * 256)
        first = position // 256
        yield x, first, min(first + 1, source - 1), position % 256


def _stretch_width(image, width):
    """The rows of `image` filtered to `width` pixels."""
    if width == image.width:
        return image
    height = image.height
    first = Image.new("RGB", (width, height))
    second = Image.new("RGB", (width, height))
    weight = Image.new("I", (width, height))
    columns = [image.crop((x, 0, x + 1, height)) for x in range(image.width)]
    for x, a, b, w in _taps(image.width, width):
        first.paste(columns[a], (x, 0))
        second.paste(columns[b], (x, 0))
        weight.paste(w, (x, 0, x + 1, height))
    bands = [ImageMath.eval("convert((a * (256 - w) + b * w + 128) >> 8, 'L')",
                            a=a.convert("I"), b=b.convert("I"), w=weight)
             for a, b in zip(first.split(), second.split())]
    return Image.merge("RGB", bands)


def scaled(picture, screen):
    """What a screen of `screen` pixels shows for the 1024 x 768 `picture`."""
    left, top, width, height = picture_rect(screen)
    rows = _stretch_width(picture.convert("RGB"), width)
    both = _stretch_width(rows.transpose(Image.Transpose.TRANSPOSE), height)
    shown = Image.new("RGB", screen)
    shown.paste(both.transpose(Image.Transpose.TRANSPOSE), (left, top))
    return shown


def on_screen(point, screen):
    """The screen pixel at the centre of the picture's pixel `point`."""
    left, top, width, height = picture_rect(screen)
    x, y = point
    return (left + (2 * x + 1) * width // (2 * SOURCE[0]), top + (2 * y + 1) * height // (2 * SOURCE[1]))
