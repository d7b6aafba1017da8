// The outcomes' colours and patterns for a drawing in SVG: the map's, taken
// from the page's style (its colour variables, light or dark as the page
// is) and drawn as the map's cells draw them: immediate solid, then a
// change striped, after a change dotted, not possible crossed.

const SVG = 'http://www.w3.org/2000/svg';

export function svg(tag, attrs = {}) {
  const element = document.createElementNS(SVG, tag);
  for (const [key, value] of Object.entries(attrs)) element.setAttribute(key, String(value));
  return element;
}

// The page's colours now: the four outcomes', the patterns' and the text's.
export function pageColours() {
  const style = getComputedStyle(document.documentElement);
  const of = (name) => style.getPropertyValue(`--${name}`).trim();
  return {
    immediate: of('immediate'),
    immediate_then_change: of('immediate_then_change'),
    after_change: of('after_change'),
    not_possible: of('not_possible'),
    pattern: of('pattern'),
    patternDark: of('pattern-dark'),
    edge: of('edge'),
    text: of('text'),
    bg: of('bg'),
  };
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
