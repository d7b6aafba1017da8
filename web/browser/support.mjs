// What the browser tests share: Debian's chromium through playwright-core
// (which downloads no browser), the built page and the console tool.
//
// Environment: TFO_HTML, TFO_CONSOLE, TFO_ARTIFACTS, CHROMIUM, as for
// page.test.mjs.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { chromium } from 'playwright-core';

export const sourceDir = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const required = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`set ${name}`);
  return resolve(value);
};
export const htmlPath = required('TFO_HTML');
export const consolePath = required('TFO_CONSOLE');
export const artifacts = resolve(process.env.TFO_ARTIFACTS || join(dirname(htmlPath), 'page-artifacts'));
export const pageUrl = pathToFileURL(htmlPath).href;
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';
mkdirSync(artifacts, { recursive: true });

export const examples = readFileSync(join(sourceDir, 'examples/cases.txt'));
export const latin1 = (bytes) => Buffer.from(bytes).toString('latin1');

// The console tool on `input`: its two streams and status.
export function runConsole(input) {
  const result = spawnSync(consolePath, [], { input, maxBuffer: 1 << 30 });
  if (result.error) throw result.error;
  return { out: latin1(result.stdout), err: latin1(result.stderr), status: result.status };
}

export const PROMPT = ' \nYour input, please; (e=exit h=help ;=comment):\n\n';

// What the console prints between the prompt after its help text and the
// next prompt for the lines `lines` (the output of the first line read), and
// its standard error.
export function consoleReply(lines) {
  const { out, err } = runConsole(Buffer.from(`${lines.join('\n')}\n`, 'latin1'));
  const parts = out.split(PROMPT);
  return { reply: parts[1], parts, err };
}

export async function launch() {
  assert.ok(existsSync(browserPath), `no browser at ${browserPath}`);
  return chromium.launch({
    executablePath: browserPath,
    headless: true,
    // Debian's chromium runs as root only without its sandbox.
    args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
  });
}

// A new page of the browser, opened at `hash` (without '#') and ready, its
// errors collected into `errors`.
// `bypassCSP` lets a test put a script of its own into the page (axe-core);
// `init` lists scripts (functions or {path}) run before the page's own;
// `touch` makes it a touch screen.
export async function openPage(browser, { width = 1280, height = 800, hash = '', colorScheme = 'light', bypassCSP = false, errors = [], init = [], touch = false } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, acceptDownloads: true, colorScheme, bypassCSP, hasTouch: touch, isMobile: false });
  for (const script of init) await context.addInitScript(script);
  const page = await context.newPage();
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(hash ? `${pageUrl}#${hash}` : pageUrl);
  await page.waitForSelector('html[data-ready="true"]');
  return page;
}

// Types `line` into the line box as a user does: the box emptied, then the
// line filled in.
export async function typeLine(page, line) {
  await page.fill('.line-box', line);
}

// One browser and one page for a test file: `session.page` from `before` on;
// an error in the page fails the file at `after`.
export function pageSession(options = {}) {
  const session = { browser: null, page: null, errors: [] };
  before(async () => {
    session.browser = await launch();
    session.page = await openPage(session.browser, { ...options, errors: session.errors });
  });
  after(async () => {
    await session.browser?.close();
    assert.deepEqual(session.errors, []);
  });
  return session;
}

// The bytes of the download that `click` starts.
export async function downloadOf(page, click) {
  const [download] = await Promise.all([page.waitForEvent('download'), click()]);
  return readFileSync(await download.path());
}
