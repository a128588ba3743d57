"use strict";
// A figure as curvoro-plot draws it: its markup is the template both
// programs fill (src/plot/figure.svg.in, handed over in the page's data),
// and every number is computed in the same double steps and printed as
// printf prints it, so that the SVG is curvoro-plot's to the byte.
// makefigure(template) gives svgplot(figure) for a figure made of
// { syllables: [{ label, times, observed, result }], title, boundaries, unit }
// (unit: { name, scale, reference }, or none), and inunit and inunits.
//
// It mirrors these C++ files function by function, most under the same
// names; a change to one is made to the other, and tests/report/report.sh
// holds the two to the byte:
//   src/plot/figuretemplate.cpp  figureparts (parts), fillpart
//   src/plot/ticks.cpp           niceticks
//   src/plot/figure.cpp          newextent (extent), targetof, verticalrange, timerange
//   src/plot/figure.cpp          inunits (src/records/valueunit.hpp: inunit)
//   src/plot/textwidth.cpp       codepointwidth, textwidth, shortened
//   src/plot/figurelabels.cpp    syllablelabel, syllabletitle, utterancetitle
//   src/plot/svgplot.cpp         the rest, svgplot last (svgescaped is escaped,
//                                tickdecimals decimals, n2 and fixed number)
// fixed() is what svgplot.cpp asks of snprintf: printf's "%.*f".
function makefigure(template) {
  // printf's "%.*f" for a double: the exact binary value rounded to
  // `decimals` places, ties to even, so that the page's figure has the
  // bytes of curvoro-plot's.
  const bits = new DataView(new ArrayBuffer(8));
  function fixed(value, decimals) {
    if (typeof value === "string") return value;
    if (Number.isNaN(value)) {
      bits.setFloat64(0, value);
      return bits.getUint32(0) >>> 31 ? "-nan" : "nan";
    }
    if (!Number.isFinite(value)) return value < 0 ? "-inf" : "inf";
    bits.setFloat64(0, value);
    const high = bits.getUint32(0);
    const biased = (high >>> 20) & 0x7ff;
    let mantissa = (BigInt(high & 0xfffff) << 32n) | BigInt(bits.getUint32(4));
    let exponent = -1074;
    if (biased !== 0) {
      mantissa |= 1n << 52n;
      exponent = biased - 1075;
    }
    const scaled = mantissa * 10n ** BigInt(decimals);
    let whole;
    if (exponent >= 0) {
      whole = scaled << BigInt(exponent);
    } else {
      const shift = BigInt(-exponent);
      whole = scaled >> shift;
      const rest = scaled - (whole << shift);
      const half = 1n << (shift - 1n);
      if (rest > half || (rest === half && (whole & 1n) === 1n)) whole += 1n;
    }
    let digits = whole.toString();
    if (decimals > 0) {
      digits = digits.padStart(decimals + 1, "0");
      digits = digits.slice(0, -decimals) + "." + digits.slice(-decimals);
    }
    return (high >>> 31 ? "-" : "") + digits;
  }

  // ---- the figure: curvoro-plot's markup, filled as curvoro-plot fills it ----

  // The parts of the figure's markup by name: each from the line after its
  // "@name" to the line before the next part's, line breaks included.
  const figureparts = (() => {
    const parts = {};
    let current = null;
    for (const line of template.split(/(?<=\n)/)) {
      if (line.startsWith("@")) {
        current = line.slice(1).replace(/[\r\n]+$/, "");
        parts[current] = "";
      } else if (current !== null) {
        parts[current] += line;
      }
    }
    return parts;
  })();

  // One pass: a value put in is never searched again; an unknown key stays.
  const fillpart = (name, values) =>
    (figureparts[name] || "").replace(/\{([^{}]*)\}/g, (whole, key) => (Object.hasOwn(values, key) ? values[key] : whole));

  // The plot area's edges, as the figure's markup draws its frame.
  const plotleft = 80, plotright = 770, plottop = 40, plotbottom = 410;

  function svgescaped(text) {
    let out = "";
    for (const c of text) {
      if (c === "<") out += "&lt;";
      else if (c === ">") out += "&gt;";
      else if (c === "&") out += "&amp;";
      else if (c === '"') out += "&quot;";
      else out += c.charCodeAt(0) < 0x20 ? "?" : c;
    }
    return out;
  }

  // Powers of ten from their decimal text: correctly rounded, as the C
  // library's pow gives them.
  const powerten = (k) => Number("1e" + k);

  function niceticks(lo, hi, wanted) {
    if (!(hi > lo)) {
      const pad = lo === 0 ? 1 : Math.abs(lo) * 0.05;
      lo -= pad;
      hi += pad;
    }
    const rough = (hi - lo) / wanted;
    const power = powerten(Math.floor(Math.log10(rough)));
    const fraction = rough / power;
    const step = (fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10) * power;
    const first = Math.floor(lo / step) * step;
    const last = Math.ceil(hi / step) * step;
    const count = Math.round((last - first) / step);
    const values = [];
    for (let k = 0; k <= count; ++k) values.push(first + k * step);
    return { first, last, step, values };
  }

  const tickdecimals = (step) => Math.max(0, -Math.floor(Math.log10(step) + 1e-9));
  const ticklabel = (value, step) => fixed(Math.abs(value) < step / 1e6 ? 0 : value, tickdecimals(step));

  function newextent() {
    return {
      lo: Infinity,
      hi: -Infinity,
      include(value) {
        if (Number.isFinite(value)) {
          this.lo = Math.min(this.lo, value);
          this.hi = Math.max(this.hi, value);
        }
      },
      empty() {
        return this.lo > this.hi;
      },
    };
  }

  function targetof(s) {
    if (!s.result || s.times.length === 0) return null;
    const span = newextent();
    for (const t of s.times) span.include(t);
    const slope = s.result.slope, height = s.result.height, origin = s.times[0];
    if (span.empty() || !Number.isFinite(slope) || !Number.isFinite(height) || !Number.isFinite(origin)) return null;
    return { t0: span.lo, t1: span.hi, v0: slope * (span.lo - origin) + height, v1: slope * (span.hi - origin) + height };
  }

  function verticalrange(shown) {
    const values = newextent();
    for (const s of shown.syllables) {
      for (const v of s.observed) values.include(v);
      if (s.result) for (const v of s.result.curve) values.include(v);
    }
    if (values.empty()) return { lo: 0, hi: 1 };
    const spread = values.hi - values.lo;
    const width = spread > 0 ? spread : Math.max(1, Math.abs(values.lo) * 0.05);
    const reachlo = values.lo - width, reachhi = values.hi + width;
    const shownvalues = newextent();
    shownvalues.include(values.lo);
    shownvalues.include(values.hi);
    for (const s of shown.syllables) {
      const target = targetof(s);
      if (target)
        for (const v of [target.v0, target.v1]) shownvalues.include(Math.min(Math.max(v, reachlo), reachhi));
    }
    return { lo: shownvalues.lo, hi: shownvalues.hi };
  }

  function timerange(shown) {
    const times = newextent();
    for (const s of shown.syllables) {
      for (const t of s.times) times.include(t);
      if (s.result) for (const t of s.result.times) times.include(t);
    }
    return times.empty() ? { lo: 0, hi: 1 } : { lo: times.lo, hi: times.hi };
  }

  function layout(shown) {
    const times = timerange(shown);
    const range = verticalrange(shown);
    const xticks = niceticks(times.lo, times.hi, 8);
    const yticks = niceticks(range.lo, range.hi, 6);
    return {
      xticks,
      yticks,
      x: (t) => plotleft + ((t - xticks.first) / (xticks.last - xticks.first)) * (plotright - plotleft),
      y: (v) => plotbottom - ((v - yticks.first) / (yticks.last - yticks.first)) * (plotbottom - plottop),
    };
  }

  const n2 = (value) => fixed(value, 2);

  function gridlines(a) {
    let lines = "";
    for (const t of a.xticks.values) lines += fillpart("timegridline", { x: n2(a.x(t)) });
    for (const v of a.yticks.values) lines += fillpart("valuegridline", { y: n2(a.y(v)) });
    return lines;
  }

  const timelabels = (a) =>
    a.xticks.values.map((t) => fillpart("timelabel", { x: n2(a.x(t)), label: ticklabel(t, a.xticks.step) })).join("");
  const valuelabels = (a) =>
    a.yticks.values.map((v) => fillpart("valuelabel", { y: n2(a.y(v) + 4), label: ticklabel(v, a.yticks.step) })).join("");

  const crossing = (x0, y0, x1, y1, y) => (y1 === y0 ? x0 : x0 + ((x1 - x0) * (y - y0)) / (y1 - y0));

  function targetline(a, target) {
    const x0 = a.x(target.t0), y0 = a.y(target.v0), x1 = a.x(target.t1), y1 = a.y(target.v1);
    let svg = fillpart("target", { x1: n2(x0), y1: n2(y0), x2: n2(x1), y2: n2(y1) });
    // An end beyond the frame: a small arrow where the line leaves it, and
    // the value the target reaches there.
    const ends = [[x0, y0, target.v0], [x1, y1, target.v1]];
    const others = [[x1, y1], [x0, y0]];
    for (let e = 0; e < 2; ++e) {
      const y = ends[e][1];
      if (y >= plottop && y <= plotbottom) continue;
      const above = y < plottop;
      const edge = above ? plottop : plotbottom;
      const x = Math.min(Math.max(crossing(others[e][0], others[e][1], ends[e][0], y, edge), plotleft), plotright);
      const tip = above ? edge - 7 : edge + 7;
      svg += fillpart("offscale", {
        left: n2(x - 5), right: n2(x + 5), edge: n2(edge), x: n2(x), tip: n2(tip),
        textx: n2(x + 8), texty: n2(above ? edge - 2 : edge + 11), value: fixed(ends[e][2], 1),
      });
    }
    return svg;
  }

  function fittedcurve(a, result) {
    const vertices = [];
    for (let i = 0; i < result.times.length; ++i)
      if (Number.isFinite(result.times[i]) && Number.isFinite(result.curve[i]))
        vertices.push(n2(a.x(result.times[i])) + "," + n2(a.y(result.curve[i])));
    return fillpart("fit", { points: vertices.join(" ") });
  }

  function samples(a, s) {
    let svg = "";
    for (let i = 0; i < s.times.length; ++i)
      if (Number.isFinite(s.times[i]) && Number.isFinite(s.observed[i]))
        svg += fillpart("sample", { x: n2(a.x(s.times[i])), y: n2(a.y(s.observed[i])) });
    return svg;
  }

  // ---- text widths (src/plot/textwidth.cpp) ----

  // The template's advances: runs of consecutive code points, each
  // "U+XXXX" followed by the widths in thousandths of an em.
  const advances = (() => {
    const runs = [];
    for (const token of figureparts.advances.split(/\s+/)) {
      if (token === "") continue;
      if (token.startsWith("U+")) runs.push({ first: parseInt(token.slice(2), 16), widths: [] });
      else if (runs.length > 0) runs[runs.length - 1].widths.push(Number(token));
    }
    return runs;
  })();
  const ellipsis = "\u2026";
  const within = (c, lo, hi) => c >= lo && c <= hi;

  function advance(c) {
    for (const run of advances) if (c >= run.first && c - run.first < run.widths.length) return run.widths[c - run.first];
    return -1;
  }

  function codepointwidth(c) {
    if (c < 0x20) return advance("?".charCodeAt(0));
    const width = advance(c);
    if (width >= 0) return width;
    if (within(c, 0x300, 0x36f) || within(c, 0x1ab0, 0x1aff) || within(c, 0x1dc0, 0x1dff) ||
        within(c, 0x200b, 0x200f) || within(c, 0x20d0, 0x20ff) || within(c, 0xfe00, 0xfe0f) ||
        within(c, 0xfe20, 0xfe2f))
      return 0;
    if (within(c, 0x1100, 0x115f) || within(c, 0x2e80, 0x303e) || within(c, 0x3041, 0x33ff) ||
        within(c, 0x3400, 0x4dbf) || within(c, 0x4e00, 0x9fff) || within(c, 0xa000, 0xa4cf) ||
        within(c, 0xac00, 0xd7a3) || within(c, 0xf900, 0xfaff) || within(c, 0xfe30, 0xfe4f) ||
        within(c, 0xff00, 0xff60) || within(c, 0xffe0, 0xffe6) || within(c, 0x20000, 0x3fffd))
      return 1000;
    if (c >= 0x1f000 && c < 0x20000) return 1300;
    return 1200;
  }

  const codepoints = (text) => Array.from(text, (c) => c.codePointAt(0));

  function textwidth(text) {
    let width = 0;
    for (const c of codepoints(text)) width += codepointwidth(c);
    return width;
  }

  const fits = (width, room, fontsize) => width * fontsize <= room * 1000;

  function shortened(text, room, fontsize) {
    if (fits(textwidth(text), room, fontsize)) return text;
    const ellipsiswidth = codepointwidth(ellipsis.codePointAt(0));
    if (!fits(ellipsiswidth, room, fontsize)) return "";
    const points = Array.from(text);
    let cut = 0, width = 0;
    for (let k = 0; k < points.length; ++k) {
      width += codepointwidth(points[k].codePointAt(0));
      if (!fits(width + ellipsiswidth, room, fontsize)) break;
      const beforemark = k + 1 < points.length && codepointwidth(points[k + 1].codePointAt(0)) === 0;
      if (!beforemark) cut = k + 1;
    }
    return points.slice(0, cut).join("") + ellipsis;
  }

  // The syllables' marks, each label on the first of three rows where it
  // does not run into an earlier one, cut before the label three marks on.
  const labelsize = 11, labelgap = 4, labelrows = ["54", "67", "80"], rowcount = 3;

  function boundaries(a, shown) {
    const marks = [];
    for (const s of shown.syllables)
      if (s.times.length > 0 && Number.isFinite(s.times[0])) marks.push([a.x(s.times[0]), s.label]);
    let svg = "";
    const rowends = new Array(rowcount).fill(-Infinity);
    for (let i = 0; i < marks.length; ++i) {
      const start = marks[i][0] + 3;
      let room = plotright - 2 - start;
      if (i + rowcount < marks.length) room = Math.min(room, marks[i + rowcount][0] + 3 - labelgap - start);
      const label = shortened(marks[i][1], room, labelsize);
      let row = 0;
      while (row < rowcount && rowends[row] > start + 1e-6) ++row;
      if (row === rowcount) row = rowends.indexOf(Math.min(...rowends));
      rowends[row] = start + (textwidth(label) * labelsize) / 1000 + labelgap;
      svg += fillpart("boundary", { x: n2(marks[i][0]), y: labelrows[row], label: svgescaped(label) });
    }
    return svg;
  }

  const captionsize = 13, captionroom = 730;

  function drawntext(markup) {
    let text = "", inside = false;
    for (const c of markup) {
      if (c === "<" || c === ">") inside = c === "<";
      else if (!inside && c !== "\n") text += c;
    }
    return text;
  }

  function captiontitle(title, rest) {
    const used = (textwidth(drawntext(rest)) * captionsize) / 1000;
    return svgescaped(shortened(title, captionroom - used, captionsize));
  }

  function valuename(unit) {
    if (!unit || unit.name === "") return "f0";
    if (unit.name !== "st" || !(unit.reference > 0)) return "f0 (" + svgescaped(unit.name) + ")";
    let reference = fixed(unit.reference, 1);
    if (reference.length > 2 && reference.endsWith(".0")) reference = reference.slice(0, -2);
    return "f0 (st re " + reference + " Hz)";
  }

  function withunit(value, places, unit, suffix) {
    return !unit || unit.name === "" ? fixed(value, places) : fixed(value, places) + " " + suffix;
  }

  function caption(shown) {
    if (shown.syllables.length !== 1 || !shown.syllables[0].result)
      return fillpart("caption", { title: captiontitle(shown.title, fillpart("caption", { title: "" })) });
    const r = shown.syllables[0].result;
    const u = shown.unit;
    const name = u ? svgescaped(u.name) : "";
    const filled = (title) => fillpart("fitcaption", {
      title, slope: withunit(r.slope, 2, u, name + "/s"), height: withunit(r.height, 2, u, name),
      rate: withunit(r.rate, 2, u, "1/s"), rmse: withunit(r.rmse, 3, u, name), correlation: fixed(r.correlation, 4),
    });
    return filled(captiontitle(shown.title, filled("")));
  }

  function fonts(shown) {
    const beyondascii = (text) => /[^\x00-\x7f]/.test(text);
    let wide = beyondascii(shown.title);
    for (const s of shown.syllables) wide = wide || (shown.boundaries && beyondascii(s.label));
    return wide ? figureparts.fontlist.replace(/[\r\n]+$/, "") : "sans-serif";
  }

  function svgplot(shown) {
    const a = layout(shown);
    const marks = shown.boundaries ? boundaries(a, shown) : "";
    let targets = "", curves = "", points = "";
    for (const s of shown.syllables) {
      const target = targetof(s);
      if (target) targets += targetline(a, target);
      if (s.result) curves += fittedcurve(a, s.result);
      points += samples(a, s);
    }
    return fillpart("document", {
      title: svgescaped(shown.title), valuename: valuename(shown.unit), fonts: fonts(shown), gridlines: gridlines(a),
      timelabels: timelabels(a),
      valuelabels: valuelabels(a), boundaries: marks, targets, fits: curves, samples: points, caption: caption(shown),
    });
  }

  // inunit and inunits of src/records/valueunit.hpp and src/plot/figure.cpp:
  // a stored value in its unit, the quotient in double rounded to float (a
  // value kept as the C library's text for it, not finite, stays that).
  function inunit(stored, unit) {
    return typeof stored === "string" ? stored : Math.fround(stored / unit.scale);
  }

  function inunits(s, unit) {
    const values = (list) => list.map((v) => inunit(v, unit));
    const shown = { ...s, observed: values(s.observed) };
    if (s.result) {
      const r = s.result;
      shown.result = { ...r, slope: inunit(r.slope, unit), height: inunit(r.height, unit), rmse: inunit(r.rmse, unit), curve: values(r.curve) };
    }
    return shown;
  }

  // ---- labels from a table's row (src/plot/figurelabels.cpp) ----

  const syllablelabel = (row, lastcomponent) => (row.label === "" ? lastcomponent : row.label);
  const syllabletitle = (row, directory) =>
    row.label === "" ? directory : row.label + " \u00b7 " + (row.file === "" ? "" : row.file + " \u00b7 ") + directory;
  const utterancetitle = (first, folder) => (first.file === "" ? folder : first.file + " \u00b7 " + folder);

  return { svgplot, inunit, inunits, syllablelabel, syllabletitle, utterancetitle, textwidth };
}
