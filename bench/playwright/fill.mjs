// node fill.mjs --url URL [--loads N] [--warmup W] [--article FILE]
//
// The comparison for bench_fill: the same article page, loaded N times in
// Debian's Chromium driven by Playwright over the DevTools protocol, and the
// same five fields filled after each `load`, in two ways:
//   page.fill     - five page.fill calls, one protocol round trip each;
//   page.evaluate - one page.evaluate that does what the program's document
//                   script does (focus, set value, input and change events,
//                   blur) for all five fields.
// Prints a table in bench_fill's format (same median and p90 rules).

import { chromium } from 'playwright-core';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { performance } from 'node:perf_hooks';

const here = dirname(fileURLToPath(import.meta.url));

function options(argv) {
  const o = { loads: 50, warmup: 3, article: join(here, '..', 'fill-article.json') };
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    if (!(name in o) && name !== 'url') throw new Error(`unknown option ${argv[i]}`);
    o[name] = argv[i + 1];
  }
  o.loads = Number(o.loads);
  o.warmup = Number(o.warmup);
  if (!o.url || !(o.loads >= 1) || !(o.warmup >= 0))
    throw new Error('give --url of the article page and --loads >= 1');
  return o;
}

function summarize(samples) {
  const s = [...samples].sort((a, b) => a - b);
  const n = s.length;
  const median = n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
  const p90 = s[Math.max(Math.ceil(0.9 * n), 1) - 1];
  return { n, median, p90, min: s[0], max: s[n - 1] };
}

function row(what, s) {
  const f = (x) => x.toFixed(2).padStart(10);
  return `${what.padEnd(44)} ${String(s.n).padStart(5)} ${f(s.median)} ${f(s.p90)} ${f(s.min)} ${f(s.max)}`;
}

// The five values, in the order the program sets them, with the credit line
// after the resource box as the article step adds it.
function fieldValues(article, makerHost) {
  const credit = `Submitted with <a href="${makerHost}/software.html">Quillcast</a>.`;
  return [
    ['f_arttitle', article.title],
    ['f_artsummary', article.summary],
    ['f_artbody', article.body],
    ['f_artres', `${article.resource}\r\n\r\n${credit}`],
    ['f_artkey', article.keywords],
  ];
}

const byFill = async (page, fields) => {
  for (const [name, value] of fields) await page.fill(`[name="${name}"]`, value);
};

const byEvaluate = async (page, fields) => {
  const done = await page.evaluate((steps) => steps.map(([name, value]) => {
    const el = document.getElementsByName(name)[0] || document.getElementById(name);
    if (!el) return false;
    if (el.focus) el.focus();
    el.value = value;
    el.dispatchEvent(new Event('input', { bubbles: true }));
    el.dispatchEvent(new Event('change', { bubbles: true }));
    if (el.blur) el.blur();
    return true;
  }), fields);
  if (!done.every(Boolean)) throw new Error('not every field was set');
};

async function measure(page, o, fields, fill) {
  const fillMs = [];
  const loadMs = [];
  for (let i = 0; i < o.warmup + o.loads; ++i) {
    const url = new URL(o.url);
    url.searchParams.set('load', String(i));
    const start = performance.now();
    await page.goto(url.toString(), { waitUntil: 'load' });
    const loaded = performance.now();
    await fill(page, fields);
    const filled = performance.now();
    if (i === 0) {
      // Once, not timed: the page saw the fields change and holds the title.
      const [events, title] = await page.evaluate(() => [
        document.getElementById('input_events').value,
        document.getElementsByName('f_arttitle')[0].value,
      ]);
      if (Number(events) < 5 || title !== fields[0][1])
        throw new Error('the page does not hold the article after the fill');
    }
    if (i >= o.warmup) {
      loadMs.push(loaded - start);
      fillMs.push(filled - loaded);
    }
  }
  return { fill: summarize(fillMs), load: summarize(loadMs) };
}

const o = options(process.argv.slice(2));
const article = JSON.parse(readFileSync(o.article, 'utf8'));
const makerHost = `http://127.0.0.1:${new URL(o.url).port || 80}`;
const fields = fieldValues(article, makerHost);

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'],
});
try {
  const context = await browser.newContext({ viewport: { width: 929, height: 603 } });
  const page = await context.newPage();
  const viaFill = await measure(page, o, fields, byFill);
  const viaEvaluate = await measure(page, o, fields, byEvaluate);
  console.log(`fill.mjs: Chromium ${browser.version()} via Playwright ${
    JSON.parse(readFileSync(join(here, 'node_modules/playwright-core/package.json'), 'utf8')).version
  }, ${o.loads} loads of ${o.url} per way (${o.warmup} warm-up loads not counted)`);
  console.log(`${'what'.padEnd(44)} ${'n'.padStart(5)} ${'median ms'.padStart(10)} ${
    'p90 ms'.padStart(10)} ${'min ms'.padStart(10)} ${'max ms'.padStart(10)}`);
  console.log(row('fill: load -> 5 x page.fill done', viaFill.fill));
  console.log(row('fill: load -> 1 x page.evaluate done', viaEvaluate.fill));
  console.log(row('load: page.goto -> load (page.fill runs)', viaFill.load));
  console.log(row('load: page.goto -> load (evaluate runs)', viaEvaluate.load));
} finally {
  await browser.close();
}
