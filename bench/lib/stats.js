'use strict';
// Summary statistics over the per-round times of one measurement.

function quantile(sorted, q) {
  if (sorted.length === 0) return NaN;
  const pos = (sorted.length - 1) * q;
  const lo = Math.floor(pos);
  const hi = Math.ceil(pos);
  return sorted[lo] + (sorted[hi] - sorted[lo]) * (pos - lo);
}

/**
 * `seconds` are round times over `bytes` of input. Throughput is reported at the median time;
 * the spread shown is the interquartile range relative to the median (robust to one disturbed
 * round on a shared machine); half the min-max range is kept beside it.
 */
function summarize(seconds, bytes) {
  const sorted = [...seconds].sort((a, b) => a - b);
  const median = quantile(sorted, 0.5);
  const mb = bytes / (1024 * 1024);
  return {
    rounds: seconds.length,
    seconds,
    medianSeconds: median,
    minSeconds: sorted[0],
    maxSeconds: sorted[sorted.length - 1],
    mbPerSecond: mb / median,
    bestMbPerSecond: mb / sorted[0],
    spreadPercent: median > 0 ? ((sorted[sorted.length - 1] - sorted[0]) / 2 / median) * 100 : 0,
    iqrPercent: median > 0 ? ((quantile(sorted, 0.75) - quantile(sorted, 0.25)) / median) * 100 : 0,
  };
}

module.exports = { summarize, quantile };
