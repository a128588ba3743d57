"use strict";
// The report's script: the summary, the table of every row (sorted,
// filtered and drawn a screenful at a time, so 50,000 rows stay quick) and
// each row's figure, drawn on demand by figure.js from the embedded data.
(function () {
  const data = JSON.parse(document.getElementById("data").textContent);
  const columns = data.columns;
  const rows = data.rows;
  const figures = data.figures;
  const column = (name) => columns.indexOf(name);
  const statuscolumn = column("status");
  const { svgplot, inunit, inunits, syllablelabel, syllabletitle, utterancetitle, textwidth } = makefigure(data.figure);

  // ---- numbers as the C library prints them ----

  // Numbers of the table in the result file's forms; null for an empty
  // field or text that is no number.
  function tablenumber(text) {
    if (text === "") return null;
    const value = Number(text);
    if (!Number.isNaN(value)) return value;
    if (/^[-+]?nan$/i.test(text)) return NaN;
    if (/^\+?inf(inity)?$/i.test(text)) return Infinity;
    if (/^-inf(inity)?$/i.test(text)) return -Infinity;
    return null;
  }

  // A float of the embedded data (shortest text that reads back to it). A
  // value that is not finite stays the text the C library printed for it
  // ("-nan" keeps its sign): it is only ever printed, never drawn.
  const float = (value) => (value === null ? NaN : typeof value === "string" ? value : Math.fround(value));

  // ---- the embedded figures ----

  function sampletimes(encoded) {
    if (encoded.l) return encoded.l.map(float);
    const [first, step, count] = encoded.u;
    const times = new Array(count);
    for (let i = 0; i < count; ++i) times[i] = Math.fround(first + step * i);
    return times;
  }

  function parentof(name) {
    const trimmed = name.endsWith("/") ? name.slice(0, -1) : name;
    const slash = trimmed.lastIndexOf("/");
    return slash < 0 ? "" : trimmed.slice(0, slash + 1);
  }

  function lastcomponent(name) {
    const trimmed = name.endsWith("/") ? name.slice(0, -1) : name;
    return trimmed.slice(trimmed.lastIndexOf("/") + 1);
  }

  const dircolumn = column("dir");
  const labelcolumn = column("label"), filecolumn = column("file");
  // What a row says about its figure, as curvoro-plot -t reads a table.
  const rowlabels = (index) => ({
    label: labelcolumn < 0 ? "" : rows[index][labelcolumn] ?? "",
    file: filecolumn < 0 ? "" : rows[index][filecolumn] ?? "",
  });

  // A row's syllable for a figure; null when its data could not be read.
  function syllableof(index) {
    const f = figures[index];
    if (!f.t) return null;
    const times = sampletimes(f.t);
    const s = { label: syllablelabel(rowlabels(index), lastcomponent(rows[index][dircolumn])), times, observed: f.o.map(float), result: null };
    if (f.c) {
      const [slope, height, rate, rmse, correlation] = f.f.map(float);
      s.result = { slope, height, rate, rmse, correlation, times: f.ct ? sampletimes(f.ct) : times, curve: f.c.map(float) };
    }
    return f.u ? inunits(s, unitof(index)) : s;
  }

  // The unit a row is shown in: the one its table states (its data file's,
  // as curvoro-plot reads it, unless the list named one for data that
  // names none); none: null.
  function unitof(index) {
    const u = figures[index].u;
    return u ? { name: u.n, scale: u.s, reference: u.r } : null;
  }

  function rowsvg(index) {
    const s = syllableof(index);
    if (!s || !s.result) return null;
    const labels = rowlabels(index);
    return svgplot({ syllables: [s], title: syllabletitle(labels, rows[index][dircolumn]), boundaries: labels.label !== "", unit: unitof(index) });
  }

  // The rows of a chained run's utterance around `index`, as curvoro-report
  // numbered them by curvoro-batch's own rule.
  function utterancerows(index) {
    const parent = parentof(rows[index][dircolumn]);
    const utterance = data.utterances[index];
    let first = index, last = index;
    while (first > 0 && data.utterances[first - 1] === utterance) --first;
    while (last + 1 < rows.length && data.utterances[last + 1] === utterance) ++last;
    const members = [];
    for (let i = first; i <= last; ++i) members.push(i);
    return { parent, members };
  }

  // Only a chained run fitted its rows as utterances.
  function utterancesvg(index) {
    if (!data.chained) return null;
    const { parent, members } = utterancerows(index);
    const syllables = members.map(syllableof).filter((s) => s !== null);
    if (members.length < 2 || syllables.length === 0) return null;
    const title = utterancetitle(rowlabels(members[0]), parent === "" ? "." : parent);
    return svgplot({ syllables, title, boundaries: true, unit: unitof(members[0]) });
  }

  const withoutdeclaration = (svg) => svg.slice(svg.indexOf("<svg"));

  // ---- the table ----

  // The columns whose numbers are values, stored as the unit times its
  // scale (semitones as tenths): the page shows them in the unit, by
  // inunit, as it shows the figures; rate and correlation as they stand.
  const scaledcolumns = new Set(["slope", "height", "level", "velocity", "acceleration", "rmse",
    "startlevel", "startvelocity", "startacceleration", "jump", "chainrmse"]);
  // A column's unit in the values' unit `unit` ("" when it is not named).
  function columnunit(name, unit) {
    if (unit === "" || !(scaledcolumns.has(name) || name === "rate")) return "";
    if (name === "rate") return "1/s";
    if (name === "slope" || name === "velocity" || name === "startvelocity") return unit + "/s";
    if (name === "acceleration" || name === "startacceleration") return unit + "/s\u00b2";
    return unit;
  }
  const unitname = (r) => (figures[r].u ? figures[r].u.n : "");
  // The unit each column is shown in, when every row that holds a number
  // there shares it ("" for none); null when the rows' units differ, and
  // each cell then names its own.
  const sharedunits = columns.map((name, c) => {
    if (columnunit(name, "x") === "") return "";
    const units = new Set();
    rows.forEach((row, r) => { if (row[c] !== "") units.add(columnunit(name, unitname(r))); });
    return units.size > 1 ? null : units.size === 1 ? [...units][0] : "";
  });
  // A stored number in its row's unit, as the page's figures compute it; a
  // text that is no finite number stays as the C library printed it.
  function inrowunit(r, c) {
    const text = rows[r][c];
    const u = figures[r].u;
    if (!u || u.s === 1 || !scaledcolumns.has(columns[c])) return text;
    const value = tablenumber(text);
    return value === null || !Number.isFinite(value) ? text : inunit(Math.fround(value), unitof(r)).toFixed(6);
  }
  // Cells as shown: values in their row's unit, named in the cell where the
  // column mixes units.
  function showncell(r, c) {
    const text = inrowunit(r, c);
    const unit = columnunit(columns[c], unitname(r));
    return sharedunits[c] === null && text !== "" && unit !== "" ? text + " " + unit : text;
  }

  // Columns shown: the table's own, each named with its unit, then what the
  // report found.
  const flagcolumn = columns.length;
  // A failed row's status says why it has no figure; an ok row whose files
  // are gone, spoilt or another run's since is told here.
  const flags = figures.map((f, i) => {
    const notes = [];
    if (f.s !== "ok" && rows[i][statuscolumn] === "ok") notes.push(f.s);
    if (f.e) notes.push("at grid edge: " + f.e.split(" ").join(", "));
    if (f.w) notes.push(f.w);
    if (f.j) notes.push("chain start jump: " + f.j + " st");
    return notes.join("; ");
  });
  const shownnames = columns.map((name, c) =>
    sharedunits[c] === null ? name + " (each row's unit)" : sharedunits[c] === "" ? name : name + " (" + sharedunits[c] + ")").concat(["report"]);
  const cell = (r, c) => (c === flagcolumn ? flags[r] : showncell(r, c));

  // Sort keys per column, made once: numbers where every non-empty field is
  // one (values in their row's unit), text otherwise. Missing values sort
  // last in either direction.
  const keys = [];
  function keysof(c) {
    if (keys[c]) return keys[c];
    let numeric = true;
    const values = new Array(rows.length);
    for (let r = 0; r < rows.length; ++r) {
      const text = c === flagcolumn ? flags[r] : inrowunit(r, c);
      const value = tablenumber(text);
      if (value === null && text !== "") numeric = false;
      values[r] = value;
    }
    if (!numeric) for (let r = 0; r < rows.length; ++r) values[r] = cell(r, c) === "" ? null : cell(r, c);
    else for (let r = 0; r < rows.length; ++r) if (Number.isNaN(values[r])) values[r] = null;
    keys[c] = values;
    return values;
  }

  const state = { sortcolumn: column("rmse"), descending: true, status: "", find: "", chosen: -1 };
  let order = [];

  function sortrows() {
    const values = keysof(state.sortcolumn);
    const sign = state.descending ? -1 : 1;
    const all = Array.from({ length: rows.length }, (_, i) => i);
    all.sort((a, b) => {
      const x = values[a], y = values[b];
      if (x === null || y === null) return x === y ? a - b : x === null ? 1 : -1;
      return x < y ? -sign : x > y ? sign : a - b;
    });
    return all;
  }

  let lowered = null;
  function matches(r) {
    if (state.status !== "" && rows[r][statuscolumn] !== state.status) return false;
    if (state.find === "") return true;
    if (!lowered) lowered = rows.map((row, i) => (row.map((_, c) => cell(i, c)).join("\t") + "\t" + flags[i]).toLowerCase());
    return lowered[r].includes(state.find);
  }

  let sorted = [];
  function refresh(resort) {
    if (resort) sorted = sortrows();
    order = sorted.filter(matches);
    document.getElementById("shown").textContent = order.length + " of " + rows.length + " rows";
    const head = document.querySelector("#table thead");
    head.replaceChildren();
    const tr = document.createElement("tr");
    shownnames.forEach((name, c) => {
      const th = document.createElement("th");
      th.textContent = name;
      th.dataset.column = c;
      if (c === state.sortcolumn) th.className = state.descending ? "sorted" : "sorted up";
      tr.appendChild(th);
    });
    head.appendChild(tr);
    draw();
  }

  const scroller = document.getElementById("scroller");
  const body = document.querySelector("#table tbody");
  let rowheight = 20;

  function spacer(height) {
    const tr = document.createElement("tr");
    tr.className = "spacer";
    const td = document.createElement("td");
    td.colSpan = shownnames.length;
    td.style.height = height + "px";
    tr.appendChild(td);
    return tr;
  }

  // Only the rows in view (and a screenful either side) are in the page.
  function draw() {
    const visible = Math.ceil(scroller.clientHeight / rowheight) || 40;
    const first = Math.max(0, Math.floor(scroller.scrollTop / rowheight) - visible);
    const last = Math.min(order.length, first + 3 * visible);
    const fragment = document.createDocumentFragment();
    fragment.appendChild(spacer(first * rowheight));
    const edges = new Set();
    for (let k = first; k < last; ++k) {
      const r = order[k];
      const tr = document.createElement("tr");
      tr.className = r === state.chosen ? "row chosen" : "row";
      tr.dataset.row = r;
      edges.clear();
      if (figures[r].e) for (const name of figures[r].e.split(" ")) edges.add(name === "offset" ? "height" : name);
      for (let c = 0; c < shownnames.length; ++c) {
        const td = document.createElement("td");
        td.textContent = cell(r, c);
        if (edges.has(columns[c]) || (c === flagcolumn && figures[r].e)) td.className = "edge";
        if ((c === statuscolumn && rows[r][c] !== "ok") || (c === flagcolumn && figures[r].s !== "ok" && rows[r][statuscolumn] === "ok")) td.className = "bad";
        tr.appendChild(td);
      }
      fragment.appendChild(tr);
    }
    fragment.appendChild(spacer((order.length - last) * rowheight));
    body.replaceChildren(fragment);
    const sample = body.querySelector("tr.row");
    if (sample && sample.offsetHeight > 0 && sample.offsetHeight !== rowheight) {
      rowheight = sample.offsetHeight;
      draw();
    }
  }

  scroller.addEventListener("scroll", () => requestAnimationFrame(draw));

  document.querySelector("#table thead").addEventListener("click", (event) => {
    const th = event.target.closest("th");
    if (!th) return;
    const c = Number(th.dataset.column);
    state.descending = c === state.sortcolumn ? !state.descending : false;
    state.sortcolumn = c;
    refresh(true);
  });

  const statuses = [...new Set(rows.map((row) => row[statuscolumn]))].sort();
  const select = document.getElementById("status");
  for (const status of statuses) {
    const option = document.createElement("option");
    option.value = status;
    option.textContent = status;
    select.appendChild(option);
  }
  select.addEventListener("change", () => {
    state.status = select.value;
    refresh(false);
  });
  document.getElementById("find").addEventListener("input", (event) => {
    state.find = event.target.value.toLowerCase();
    refresh(false);
  });

  function show(where, svg, why) {
    const place = document.getElementById(where);
    if (svg) place.innerHTML = withoutdeclaration(svg);
    else {
      place.replaceChildren();
      if (why) {
        const p = document.createElement("p");
        p.className = "hint";
        p.textContent = why;
        place.appendChild(p);
      }
    }
  }

  function choose(r) {
    state.chosen = r;
    const f = figures[r];
    const why = rows[r][dircolumn] + ": " + (rows[r][statuscolumn] !== "ok" ? "no fit: " + rows[r][statuscolumn] : f.s);
    show("figure", rowsvg(r), why);
    if (data.chained) show("utterance", utterancesvg(r), null);
    draw();
  }

  body.addEventListener("click", (event) => {
    const tr = event.target.closest("tr.row");
    if (tr) choose(Number(tr.dataset.row));
  });

  // ---- the summary ----

  const okrows = rows.map((_, i) => i).filter((i) => rows[i][statuscolumn] === "ok");
  // A column's numbers over the ok rows, each in its row's unit (the table
  // holds stored numbers: semitones as tenths), with the unit they share:
  // "" when no row names one, null when the rows' units differ.
  const okvalues = (name) => {
    const c = column(name);
    return okrows.map((i) => {
      const v = tablenumber(rows[i][c]);
      const u = figures[i].u;
      return v !== null && u && scaledcolumns.has(name) ? v / u.s : v;
    }).filter((v) => v !== null && Number.isFinite(v));
  };
  function okunit(name) {
    const units = new Set(okrows.map((i) => (figures[i].u ? figures[i].u.n : "")));
    if (units.size !== 1) return null;
    const unit = [...units][0];
    if (unit === "" || name === "correlation") return "";
    return name === "rate" ? "1/s" : name === "slope" ? unit + "/s" : unit;
  }
  const withunit = (name) => {
    const unit = okunit(name);
    return unit === null ? name + " (mixed units)" : unit === "" ? name : name + " (" + unit + ")";
  };

  // The q-quantile by linear interpolation between order statistics (R's
  // default, type 7).
  function quantile(ascending, q) {
    const h = (ascending.length - 1) * q;
    const lo = Math.floor(h);
    const hi = Math.min(lo + 1, ascending.length - 1);
    return ascending[lo] + (h - lo) * (ascending[hi] - ascending[lo]);
  }

  function element(tag, text) {
    const e = document.createElement(tag);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function counts() {
    const table = element("table");
    const tally = new Map();
    for (const row of rows) tally.set(row[statuscolumn], (tally.get(row[statuscolumn]) || 0) + 1);
    const line = (name, count) => {
      const tr = element("tr");
      tr.append(element("td", name), element("td", String(count)));
      table.appendChild(tr);
    };
    line("rows", rows.length);
    for (const [status, count] of [...tally].sort((a, b) => b[1] - a[1])) line(status, count);
    const edged = figures.filter((f) => f.e).length;
    const stale = figures.filter((f) => f.x).length;
    const broken = figures.filter((f, i) => f.s !== "ok" && !f.x && rows[i][statuscolumn] === "ok").length;
    const jumped = figures.filter((f) => f.j).length;
    line("at grid edge", edged);
    const noted = new Map();
    for (const f of figures)
      for (const note of f.w ? f.w.split("; ") : []) noted.set(note, (noted.get(note) || 0) + 1);
    for (const note of ["onset jump", "rate range too narrow", "implausible target", "octave jump or creak"])
      if (noted.has(note)) line(note, noted.get(note));
    if (jumped > 0) line("chain start jump", jumped);
    if (stale > 0) line("stale", stale);
    if (broken > 0) line("unreadable", broken);
    document.getElementById("counts").appendChild(table);
    // A stale row's files hold a later run's fit: its figures are not
    // drawn, and the table is made right by fitting its list again.
    if (stale > 0) {
      const note = element("p", "stale: the files of " + stale + (stale === 1 ? " row" : " rows") +
        " hold another run's fit since the table; fit the table's list again to make it right: " + data.refit);
      note.className = "hint";
      note.id = "stalenote";
      document.getElementById("counts").appendChild(note);
    }
  }

  function quantiles() {
    const table = element("table");
    const probabilities = [0, 0.1, 0.25, 0.5, 0.75, 0.9, 1];
    const head = element("tr");
    head.appendChild(element("th", "ok fits"));
    for (const p of probabilities) head.appendChild(element("th", p === 0 ? "min" : p === 1 ? "max" : p * 100 + " %"));
    table.appendChild(head);
    for (const name of ["rmse", "correlation"]) {
      const values = okvalues(name).sort((a, b) => a - b);
      const tr = element("tr");
      tr.appendChild(element("th", withunit(name)));
      for (const p of probabilities) tr.appendChild(element("td", values.length ? quantile(values, p).toFixed(4) : "\u2013"));
      table.appendChild(tr);
    }
    document.getElementById("quantiles").appendChild(table);
  }

  function histogram(name) {
    const values = okvalues(name);
    const bins = 24, width = 180, height = 70;
    const counts = new Array(bins).fill(0);
    let min = Infinity, max = -Infinity;
    for (const v of values) {
      min = Math.min(min, v);
      max = Math.max(max, v);
    }
    for (const v of values) counts[max > min ? Math.min(bins - 1, Math.floor(((v - min) / (max - min)) * bins)) : 0]++;
    const tallest = Math.max(1, ...counts);
    let svg = '<svg xmlns="http://www.w3.org/2000/svg" width="' + width + '" height="' + (height + 14) + '" role="img">';
    svg += '<rect x="0" y="0" width="' + width + '" height="' + height + '" fill="#f7f7f7"/>';
    counts.forEach((count, b) => {
      const h = (count / tallest) * (height - 4);
      svg += '<rect x="' + ((b * width) / bins).toFixed(1) + '" y="' + (height - h).toFixed(1) + '" width="' +
        (width / bins - 1).toFixed(1) + '" height="' + h.toFixed(1) + '" fill="#1b5e9e"><title>' + count + "</title></rect>";
    });
    if (values.length)
      svg += '<text x="0" y="' + (height + 12) + '" font-size="10">' + min.toPrecision(4) + '</text><text x="' + width + '" y="' +
        (height + 12) + '" font-size="10" text-anchor="end">' + max.toPrecision(4) + "</text>";
    svg += "</svg>";
    const figure = element("figure");
    figure.innerHTML = svg;
    figure.appendChild(element("figcaption", withunit(name) + ", " + values.length + " fits"));
    document.getElementById("histograms").appendChild(figure);
  }


  // ---- per category ----

  // Group by any column the table carries (a tier of the list or the
  // manifest: tone, focus, label, speaker), and by status or restart. The
  // categories are curvoro-learn's: curvoro-report wrote each row's key
  // (white space trimmed, NFC) and the keys in byte order into the data,
  // so that a label typed two ways is one category here as there. Per
  // category: the count, the median and quartiles (R's type 7) of slope,
  // height, rate and rmse over its ok fits, and one figure of its contours
  // on normalised time.
  const groupable = data.categories.map((group) => group.c);
  const measures = [["slope", 2], ["height", 2], ["rate", 2], ["rmse", 3]];
  // Enough for a page of 50,000 rows to stay quick: at most this many
  // curves in one figure, figures and table lines on the page.
  const maxcurves = 200, maxoverlays = 24, maxcategories = 100;
  const normalpoints = 21;

  // The categories of column c in order: numerically when every key is a
  // number, else in the keys' byte order, as curvoro-learn lists them; the
  // empty key last.
  function categoriesof(c) {
    const group = data.categories.find((g) => g.c === c);
    const groups = group.k.map(() => []);
    group.r.forEach((k, r) => groups[k].push(r));
    const numeric = group.k.every((key) => key === "" || tablenumber(key) !== null);
    const order = group.k.map((key, k) => k);
    order.sort((i, j) => {
      const a = group.k[i], b = group.k[j];
      if (a === "" || b === "") return a === b ? 0 : a === "" ? 1 : -1;
      if (numeric) {
        const x = tablenumber(a), y = tablenumber(b);
        if (x !== y) return x < y ? -1 : 1;
      }
      return i - j;
    });
    return order.map((k) => {
      const key = group.k[k];
      const members = groups[k];
      const ok = members.filter((r) => rows[r][statuscolumn] === "ok");
      const stats = {};
      for (const [name] of measures) {
        const m = column(name);
        // In each row's unit, as the summary shows them.
        const values = ok.map((r) => {
          const v = tablenumber(rows[r][m]);
          const u = figures[r].u;
          return v !== null && u && scaledcolumns.has(name) ? v / u.s : v;
        }).filter((v) => v !== null && Number.isFinite(v));
        values.sort((x, y) => x - y);
        stats[name] = values.length === 0 ? null
          : { n: values.length, q1: quantile(values, 0.25), median: quantile(values, 0.5), q3: quantile(values, 0.75) };
      }
      return { key, rows: members, ok, stats };
    });
  }

  // At most `maxcurves` of a category's rows, spread evenly over them in
  // the table's order: the same rows on every machine.
  function chosenrows(members) {
    if (members.length <= maxcurves) return members;
    const chosen = [];
    for (let k = 0; k < maxcurves; ++k) chosen.push(members[Math.floor((k * members.length) / maxcurves)]);
    return chosen;
  }

  // A contour at `normalpoints` times spread evenly from `start` to `end`,
  // linearly between its finite samples (taken in time order); null where
  // fewer than two samples are finite or the span is empty.
  function resampled(times, values, start, end) {
    const points = [];
    for (let i = 0; i < times.length; ++i)
      if (typeof times[i] === "number" && typeof values[i] === "number" && Number.isFinite(times[i]) && Number.isFinite(values[i]))
        points.push([times[i], values[i]]);
    if (points.length < 2 || !(end > start)) return null;
    points.sort((a, b) => a[0] - b[0]);
    const out = new Array(normalpoints);
    let k = 0;
    for (let j = 0; j < normalpoints; ++j) {
      const t = start + ((end - start) * j) / (normalpoints - 1);
      while (k + 2 < points.length && points[k + 1][0] < t) ++k;
      const [t0, v0] = points[k], [t1, v1] = points[k + 1];
      out[j] = t1 === t0 ? v0 : v0 + ((v1 - v0) * (t - t0)) / (t1 - t0);
      if (t <= points[0][0]) out[j] = points[0][1];
      if (t >= points[points.length - 1][0]) out[j] = points[points.length - 1][1];
    }
    return out;
  }

  // The observed and fitted contours of a category's chosen ok rows on
  // normalised time (0 at the first sample, 1 at the last), and the mean
  // of the fitted ones.
  function overlayof(category) {
    const observed = [], fitted = [];
    for (const r of chosenrows(category.ok)) {
      const s = syllableof(r);
      if (!s || !s.result) continue;
      const start = s.times[0], end = s.times[s.times.length - 1];
      const o = resampled(s.times, s.observed, start, end);
      const f = resampled(s.result.times, s.result.curve, start, end);
      if (o) observed.push(o);
      if (f) fitted.push(f);
    }
    let mean = null;
    if (fitted.length > 0) {
      mean = new Array(normalpoints).fill(0);
      for (const f of fitted) for (let j = 0; j < normalpoints; ++j) mean[j] += f[j];
      for (let j = 0; j < normalpoints; ++j) mean[j] /= fitted.length;
    }
    return { observed, fitted, mean };
  }

  // The overlays' values are the figures' own, in their unit.
  const markup = (text) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
  const valueaxis = okunit("height") ? "f0 (" + markup(okunit("height")) + ")" : "f0";

  function overlaysvg(overlay) {
    const width = 300, height = 180, left = 44, right = 292, top = 8, bottom = 150;
    let lo = Infinity, hi = -Infinity;
    for (const curve of overlay.observed.concat(overlay.fitted))
      for (const v of curve) if (Number.isFinite(v)) { lo = Math.min(lo, v); hi = Math.max(hi, v); }
    if (!(hi >= lo)) { lo = 0; hi = 1; }
    if (hi === lo) { lo -= 1; hi += 1; }
    const x = (j) => (left + ((right - left) * j) / (normalpoints - 1)).toFixed(1);
    const y = (v) => (bottom - ((bottom - top) * (v - lo)) / (hi - lo)).toFixed(1);
    const line = (curve, cls) => {
      const vertices = [];
      curve.forEach((v, j) => { if (Number.isFinite(v)) vertices.push(x(j) + "," + y(v)); });
      return '<polyline class="' + cls + '" points="' + vertices.join(" ") + '"/>';
    };
    let svg = '<svg xmlns="http://www.w3.org/2000/svg" width="' + width + '" height="' + height + '" font-size="10" role="img">';
    svg += '<rect x="' + left + '" y="' + top + '" width="' + (right - left) + '" height="' + (bottom - top) + '" fill="#fafafa" stroke="#999"/>';
    svg += '<g fill="none" stroke="#777777" stroke-opacity="0.35" stroke-width="1">' + overlay.observed.map((c) => line(c, "observed")).join("") + "</g>";
    svg += '<g fill="none" stroke="#1b5e9e" stroke-opacity="0.35" stroke-width="1">' + overlay.fitted.map((c) => line(c, "fitted")).join("") + "</g>";
    if (overlay.mean) svg += '<g fill="none" stroke="#000" stroke-width="2.5">' + line(overlay.mean, "mean") + "</g>";
    svg += '<text x="' + (left - 4) + '" y="' + (top + 8) + '" text-anchor="end">' + hi.toPrecision(4) + "</text>";
    svg += '<text x="' + (left - 4) + '" y="' + bottom + '" text-anchor="end">' + lo.toPrecision(4) + "</text>";
    svg += '<text x="' + left + '" y="' + (bottom + 12) + '">0</text><text x="' + right + '" y="' + (bottom + 12) + '" text-anchor="end">1</text>';
    svg += '<text x="' + (left + right) / 2 + '" y="' + (bottom + 24) + '" text-anchor="middle">normalised time</text>';
    svg += '<text transform="translate(12,' + (top + bottom) / 2 + ') rotate(-90)" text-anchor="middle">' + valueaxis + "</text>";
    svg += "</svg>";
    return svg;
  }

  const shownkey = (key) => (key === "" ? "(empty)" : key);

  function showcategories(c) {
    const tableplace = document.getElementById("categorytable");
    const overlays = document.getElementById("overlays");
    const note = document.getElementById("categorynote");
    tableplace.replaceChildren();
    overlays.replaceChildren();
    note.textContent = "";
    if (c < 0) return [];
    const categories = categoriesof(c);
    const table = element("table");
    const head = element("tr");
    head.className = "head";
    head.append(element("th", columns[c]), element("th", "rows"), element("th", "ok"));
    for (const [name] of measures)
      for (const what of ["Q1", "median", "Q3"]) head.appendChild(element("th", withunit(name) + " " + what));
    table.appendChild(head);
    for (const category of categories.slice(0, maxcategories)) {
      const tr = element("tr");
      tr.className = "category";
      tr.append(element("td", shownkey(category.key)), element("td", String(category.rows.length)), element("td", String(category.ok.length)));
      for (const [name, places] of measures) {
        const q = category.stats[name];
        for (const what of ["q1", "median", "q3"]) tr.appendChild(element("td", q ? q[what].toFixed(places) : "\u2013"));
      }
      table.appendChild(tr);
    }
    tableplace.appendChild(table);
    for (const category of categories.slice(0, maxoverlays)) {
      const overlay = overlayof(category);
      const figure = element("figure");
      figure.className = "overlay";
      figure.innerHTML = overlaysvg(overlay);
      const shown = overlay.fitted.length;
      figure.appendChild(element("figcaption", shownkey(category.key) + " (" + shown + (category.ok.length > shown ? " of " + category.ok.length : "") + ")"));
      overlays.appendChild(figure);
    }
    const notes = [categories.length + " categories"];
    if (categories.length > maxcategories) notes.push("the first " + maxcategories + " in the table");
    if (categories.length > maxoverlays) notes.push("the first " + maxoverlays + " drawn");
    note.textContent = notes.join("; ");
    return categories;
  }

  const groupby = document.getElementById("groupby");
  for (const c of groupable) {
    const option = document.createElement("option");
    option.value = String(c);
    option.textContent = columns[c];
    groupby.appendChild(option);
  }
  groupby.addEventListener("change", () => showcategories(groupby.value === "" ? -1 : Number(groupby.value)));
  // A tone tier, else the labels, is what a reader first groups by.
  const firstgroup = ["tone", "label"].map(column).find((c) => c >= 0 && groupable.includes(c));
  if (firstgroup !== undefined) {
    groupby.value = String(firstgroup);
    showcategories(firstgroup);
  }

  counts();
  quantiles();
  for (const name of ["rmse", "correlation", "slope", "height", "rate"]) histogram(name);
  refresh(true);
  // The worst fit is the first one shown.
  if (order.length > 0) choose(order[0]);

  // For tests and benchmarks: the figures as strings, and when the first
  // sorted table stood in the page.
  window.curvoroReport = { rowsvg, utterancesvg, rowcount: rows.length, categoriesof, overlayof, column, textwidth };
  document.documentElement.dataset.ready = String(Math.round(performance.now()));
})();
