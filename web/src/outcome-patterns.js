// The outcomes' colours and patterns for a drawing in SVG: the map's, and
// drawn as the map's cells draw them: immediate solid, then a change
// striped, after a change dotted, not possible crossed. In the page a
// drawing takes the page's colour variables, so that it follows the page
// into dark and into print; a file of its own takes their values now.

const SVG = 'http://www.w3.org/2000/svg';

// An SVG element; `fill` and `stroke` go into its style, where a colour
// may be a variable of the page's. They are set as properties of the style,
// which the page's policy allows, where a style attribute it refuses.
export function svg(tag, attrs = {}) {
  const element = document.createElementNS(SVG, tag);
  for (const [key, value] of Object.entries(attrs)) {
    if (key === 'fill' || key === 'stroke') element.style.setProperty(key, String(value));
    else element.setAttribute(key, String(value));
  }
  return element;
}

// The colours of a drawing, each named by the page's colour variable.
const COLOUR_VARIABLES = {
  immediate: 'immediate',
  immediate_then_change: 'immediate_then_change',
  after_change: 'after_change',
  not_possible: 'not_possible',
  pattern: 'pattern',
  patternDark: 'pattern-dark',
  edge: 'edge',
  text: 'text',
  bg: 'bg',
};

const colours = (value) => Object.fromEntries(Object.entries(COLOUR_VARIABLES).map(([key, name]) => [key, value(name)]));

// The page's colours as its variables: a drawing in the page follows the
// page's scheme and its print.
export function pageVariables() {
  return colours((name) => `var(--${name})`);
}

// The page's colours now, as values: for a drawing that leaves the page.
export function pageColours() {
  const style = getComputedStyle(document.documentElement);
  return colours((name) => style.getPropertyValue(`--${name}`).trim());
}

// <defs> with one pattern for each outcome, `${prefix}-${outcome}`; a
// shape is filled with `url(#${prefix}-${outcome})`.
export function outcomePatterns(prefix, colours) {
  const defs = svg('defs');
  const tile = (id, size, ...marks) => {
    const pattern = svg('pattern', { id: `${prefix}-${id}`, width: size, height: size, patternUnits: 'userSpaceOnUse' });
    pattern.append(svg('rect', { width: size, height: size, fill: colours[id] }), ...marks);
    defs.append(pattern);
  };
  tile('immediate', 4);
  tile('immediate_then_change', 4, svg('path', { d: 'M-1,1 L1,-1 M0,4 L4,0 M3,5 L5,3', stroke: colours.pattern, 'stroke-width': 1.5 }));
  tile('after_change', 4, svg('circle', { cx: 2, cy: 2, r: 1.2, fill: colours.pattern }));
  tile('not_possible', 8, svg('path', { d: 'M0,0 L8,8 M8,0 L0,8', stroke: colours.patternDark, 'stroke-width': 0.9 }));
  return defs;
}
