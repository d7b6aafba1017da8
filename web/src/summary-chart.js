// The bar chart of the four outcomes, drawn in SVG: a bar for each outcome
// in its colour and pattern, its label, count and share as text. A bar is
// a button: a click, Enter or Space picks it.

import { outcomePatterns, pageColours, pageVariables, svg } from './outcome-patterns.js';
import { formatCount } from './text.js';

// Each row: the outcome's label, and under it its bar and its figures; as
// narrow as a phone's screen at its own size.
const WIDTH = 440;
const ROW = 46;
const LEFT = 4;
const BAR_W = 300;
const BAR_H = 18;
const TOP = 6;
// Room for a character of the figures after a bar, at the chart's font size,
// with a margin for a wide font: the longest bar leaves room for them.
const FIGURE_CHAR = 8.5;
const GAP = 6;

// The chart of `rows` (summary-model.js's outcomeRows); `onPick(row)` when a
// bar is picked. Its colours are the page's variables, unless given.
export function outcomeChart(rows, { onPick, colours = pageVariables(), title = 'Cases by outcome' } = {}) {
  const height = TOP * 2 + ROW * rows.length;
  const chart = svg('svg', {
    viewBox: `0 0 ${WIDTH} ${height}`,
    width: WIDTH,
    height,
    class: 'outcome-chart',
    role: 'group',
    'aria-label': title,
    'font-family': 'system-ui, sans-serif',
    'font-size': 14,
  });
  const heading = svg('title');
  heading.textContent = title;
  chart.append(heading, outcomePatterns('summary-pattern', colours));
  const most = Math.max(1, ...rows.map((row) => row.count));
  const figuresOf = (row) => `${formatCount(row.count)} (${row.percent} %)`;
  // A count of millions and its share still fit after the longest bar.
  const widest = Math.max(...rows.map((row) => figuresOf(row).length));
  const longest = Math.min(BAR_W, WIDTH - LEFT - GAP - widest * FIGURE_CHAR);
  rows.forEach((row, i) => {
    const y = TOP + i * ROW;
    const length = row.count === 0 ? 0 : Math.max(2, (row.count / most) * longest);
    const figures = figuresOf(row);
    // Named by the words it shows, which a pointer's hover shows too.
    const bar = svg('g', { class: 'bar', role: 'button', tabindex: 0, 'data-outcome': row.id });
    const name = svg('title');
    name.textContent = `${row.label}: ${figures}`;
    const label = svg('text', { x: LEFT, y: y + 15, fill: colours.text });
    label.textContent = row.label;
    const figure = svg('text', { x: LEFT + length + GAP, y: y + 20 + BAR_H - 4, fill: colours.text });
    figure.textContent = figures;
    // The whole row takes the pointer, the empty bar of a zero count too;
    // the page's style paints it on hover and focus.
    const hit = svg('rect', { x: 0, y, width: WIDTH, height: ROW, class: 'bar-hit' });
    const shape = svg('rect', {
      x: LEFT,
      y: y + 20,
      width: length,
      height: BAR_H,
      fill: `url(#summary-pattern-${row.id})`,
      stroke: colours.edge,
      'stroke-width': row.count === 0 ? 0 : 1,
    });
    bar.append(name, hit, shape, label, figure);
    if (onPick) {
      bar.addEventListener('click', () => onPick(row));
      bar.addEventListener('keydown', (event) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          onPick(row);
        }
      });
    }
    chart.append(bar);
  });
  return chart;
}

// The chart as an SVG file of its own: drawn again with the page's colours
// and nothing of the page's interaction.
export function chartFile(rows, colours = pageColours()) {
  const chart = outcomeChart(rows, { colours });
  chart.setAttribute('xmlns', 'http://www.w3.org/2000/svg');
  // A picture on its own, named by its title.
  chart.setAttribute('role', 'img');
  for (const bar of chart.querySelectorAll('.bar')) {
    bar.removeAttribute('tabindex');
    bar.removeAttribute('role');
  }
  for (const hit of chart.querySelectorAll('.bar-hit')) hit.remove();
  // The background under the drawing, after its title, which comes first.
  chart.querySelector('title').after(svg('rect', { width: '100%', height: '100%', fill: colours.bg }));
  return `<?xml version="1.0" encoding="UTF-8"?>\n${new XMLSerializer().serializeToString(chart)}\n`;
}
