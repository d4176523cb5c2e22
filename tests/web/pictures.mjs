// Screenshot checks: whether a picture shows something, and how far two pictures are apart.
import { PNG } from 'pngjs';

export function decodePng(bytes) {
  return PNG.sync.read(Buffer.from(bytes));
}

// Not blank: the picture has contrast (luminance spread) and more than a handful of colours.
export function blankness(png) {
  const { data } = png;
  let sum = 0, sum2 = 0, n = 0;
  const colours = new Set();
  for (let i = 0; i < data.length; i += 4 * 7) {
    const l = 0.299 * data[i] + 0.587 * data[i + 1] + 0.114 * data[i + 2];
    sum += l; sum2 += l * l; n++;
    if (colours.size < 1000) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
  }
  const mean = sum / n;
  return { spread: Math.sqrt(Math.max(0, sum2 / n - mean * mean)), colours: colours.size };
}

export function isBlank(png) {
  const b = blankness(png);
  return b.spread < 12 || b.colours < 16;
}

// Mean absolute difference of the colour channels (0..255), and the share of pixels where some
// channel differs by more than 64. Sizes must match.
export function difference(a, b) {
  if (a.width !== b.width || a.height !== b.height) {
    throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  }
  let total = 0, far = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    const dr = Math.abs(a.data[i] - b.data[i]);
    const dg = Math.abs(a.data[i + 1] - b.data[i + 1]);
    const db = Math.abs(a.data[i + 2] - b.data[i + 2]);
    total += dr + dg + db;
    if (dr > 64 || dg > 64 || db > 64) far++;
  }
  const pixels = a.width * a.height;
  return { mean: total / (pixels * 3), far: far / pixels };
}
