'use strict';
// Structural comparison of two canonical trees (see normalize.js). Returns null when equal, else
// a one-line description of the first difference with its path.

function isEmpty(key, v) {
  return (
    v === undefined ||
    v === null ||
    v === false ||
    v === '' ||
    (Array.isArray(v) && v.length === 0) ||
    ((key === 'importKind' || key === 'exportKind') && v === 'value')
  );
}

function show(v) {
  if (v === undefined) return 'absent';
  if (v !== null && typeof v === 'object') {
    if (typeof v.type === 'string') return `${v.type} node`;
    if (Array.isArray(v)) return `array(${v.length})`;
  }
  const s = typeof v === 'bigint' ? `${v}n` : JSON.stringify(v);
  return s.length > 60 ? `${s.slice(0, 57)}...` : s;
}

function diff(ours, ref, path = '') {
  if (ours === ref) return null;
  if (typeof ours !== 'object' || typeof ref !== 'object' || ours === null || ref === null) {
    if (Number.isNaN(ours) && Number.isNaN(ref)) return null;
    return `${path || '<root>'}: ours ${show(ours)}, reference ${show(ref)}`;
  }
  if (Array.isArray(ours) !== Array.isArray(ref)) return `${path}: ours ${show(ours)}, reference ${show(ref)}`;
  if (Array.isArray(ours)) {
    const n = Math.min(ours.length, ref.length);
    for (let i = 0; i < n; i++) {
      const d = diff(ours[i], ref[i], `${path}[${i}]`);
      if (d) return d;
    }
    if (ours.length !== ref.length) {
      const extra = ours.length > ref.length ? `ours has extra ${show(ours[n])}` : `reference has extra ${show(ref[n])}`;
      return `${path}: length ${ours.length} vs ${ref.length} (${extra})`;
    }
    return null;
  }
  const here = typeof ref.type === 'string' ? `${path}(${ref.type})` : path;
  if (ours.type !== ref.type) return `${here}: ours ${show(ours)}, reference ${show(ref)}`;
  // Spans last, so the report names the structural difference when there is one.
  const keys = new Set([...Object.keys(ref), ...Object.keys(ours)]);
  for (const key of keys) {
    if (key === 'start' || key === 'end') continue;
    const a = ours[key];
    const b = ref[key];
    if (isEmpty(key, a) && isEmpty(key, b)) continue;
    const d = diff(a, b, `${here}.${key}`);
    if (d) return d;
  }
  if (ours.start !== ref.start || ours.end !== ref.end) {
    return `${here}: span ours [${ours.start}, ${ours.end}], reference [${ref.start}, ${ref.end}]`;
  }
  return null;
}

module.exports = { diff };
