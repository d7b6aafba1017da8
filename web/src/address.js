// The case in the page's address: tfo.html#FR_AMR%2012%20HR_AMR%2010 opens
// that line. Deciding a case replaces the address, so typing makes no
// history entry per key; loading a suggestion or a map cell pushes one, so
// Back returns to the case before it. The page's own links to its sections
// scroll there without taking the address from the case, and an address
// whose fragment names a section (#batch-section, #verdict, #why) scrolls to
// it and stays as it is.

// The element of the page that an address's fragment names, or null.
export function sectionOf(hash, doc = document) {
  if (hash === '' || hash === '#') return null;
  return doc.getElementById(hash.slice(1));
}

// The line in an address's fragment, or null where there is none (or where
// it names an element of the page).
export function lineFromHash(hash, doc = document) {
  if (hash === '' || hash === '#' || sectionOf(hash, doc)) return null;
  const raw = hash.slice(1);
  try {
    return decodeURIComponent(raw);
  } catch {
    return raw;
  }
}

// Scrolls to `target` and moves the focus there, as a link to it does.
function show(target) {
  target.scrollIntoView({ block: 'start' });
  if (!target.hasAttribute('tabindex')) target.setAttribute('tabindex', '-1');
  target.focus({ preventScroll: true });
}

export function hashOf(line) {
  return `#${encodeURIComponent(line)}`;
}

// onLine(line): the address now names another line (Back, Forward, or an
// address edited by hand).
export function createAddress({ onLine }) {
  const follow = () => {
    const target = sectionOf(location.hash);
    if (target) {
      show(target);
      return;
    }
    const line = lineFromHash(location.hash);
    if (line !== null) onLine(line);
  };
  window.addEventListener('popstate', follow);
  window.addEventListener('hashchange', follow);
  document.addEventListener('click', (event) => {
    const link = event.target.closest?.('a[href^="#"]');
    const target = link && document.getElementById(link.getAttribute('href').slice(1));
    if (!target) return;
    event.preventDefault();
    show(target);
  });
  return {
    // The line the address names, or null; asked once the page is built,
    // so that every section it may name is there.
    get first() {
      return lineFromHash(location.hash);
    },
    // The element the address names, or null.
    get section() {
      return sectionOf(location.hash);
    },
    show,
    // The case decided: the address names it, in place.
    replace(line) {
      if (location.hash !== hashOf(line)) history.replaceState(null, '', hashOf(line));
    },
    // A case loaded from elsewhere in the page: a new history entry.
    push(line) {
      if (location.hash !== hashOf(line)) history.pushState(null, '', hashOf(line));
    },
  };
}
