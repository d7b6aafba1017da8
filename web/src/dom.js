// Building elements without markup: every text goes in through textContent or
// a text node, so nothing that comes from a case file or the engine is ever
// parsed as HTML.

// h('label', {for: 'x', class: 'a'}, 'text', child, ...) makes an element.
// Props: `class`, `text` (textContent), `dataset` (an object), `on` (event
// name -> listener), `props` (set as element properties, e.g. checked), and
// every other key as an attribute.
export function h(tag, attrs = {}, ...children) {
  const element = document.createElement(tag);
  for (const [key, value] of Object.entries(attrs)) {
    if (value === undefined || value === null || value === false) continue;
    if (key === 'class') element.className = value;
    else if (key === 'text') element.textContent = value;
    else if (key === 'dataset') Object.assign(element.dataset, value);
    else if (key === 'on') {
      for (const [type, listener] of Object.entries(value)) element.addEventListener(type, listener);
    } else if (key === 'props') Object.assign(element, value);
    else element.setAttribute(key, value === true ? '' : String(value));
  }
  append(element, children);
  return element;
}

export function append(element, children) {
  for (const child of children.flat()) {
    if (child === undefined || child === null || child === false) continue;
    element.append(typeof child === 'string' ? document.createTextNode(child) : child);
  }
  return element;
}

export function byId(id) {
  const element = document.getElementById(id);
  if (!element) throw new Error(`the page has no element #${id}`);
  return element;
}

// Replaces the children of `element` with `children`.
export function replace(element, ...children) {
  element.replaceChildren();
  return append(element, children);
}

// A region of the page named by its heading: <section> with an <h3>.
export function region(id, title, ...children) {
  return h(
    'section',
    { class: id, id, 'aria-labelledby': `${id}-heading` },
    h('h3', { id: `${id}-heading`, text: title }),
    ...children,
  );
}

let counter = 0;
// A fresh id for label/for pairs.
export function uid(prefix) {
  counter += 1;
  return `${prefix}-${counter}`;
}
