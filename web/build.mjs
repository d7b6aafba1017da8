#!/usr/bin/env node
// Builds the one self-contained page: the modules in src/ and the worker
// bundled by esbuild, the engine tfo_engine.wasm inlined as base64, style and
// script inline, under a Content-Security-Policy that lets nothing leave it.
//
//   node build.mjs --wasm PATH/tfo_engine.wasm --out PATH/tfo.html [--version V]

import { createHash } from 'node:crypto';
import { readFile, writeFile, mkdir } from 'node:fs/promises';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

let esbuild;
try {
  esbuild = await import('esbuild');
} catch {
  console.error(`build.mjs: esbuild is missing; run "npm ci" in ${dirname(fileURLToPath(import.meta.url))} first`);
  process.exit(1);
}

const here = dirname(fileURLToPath(import.meta.url));
const src = resolve(here, 'src');

const { values } = parseArgs({
  options: {
    wasm: { type: 'string' },
    out: { type: 'string' },
    version: { type: 'string', default: '' },
    'no-minify': { type: 'boolean', default: false },
  },
});
if (!values.wasm || !values.out) {
  console.error('usage: node build.mjs --wasm tfo_engine.wasm --out tfo.html [--version V]');
  process.exit(2);
}
const wasmPath = resolve(values.wasm);
const examplesPath = resolve(here, '../examples/cases.txt');
const minify = !values['no-minify'];
const target = ['chrome100', 'firefox100', 'safari15'];

// A code text that may stand inside <script>…</script>: "</script" and "<!--"
// can only be in strings, regular expressions or comments, where "<\/" and
// "\x3C!--" mean the same.
function safeInScript(code) {
  return code.replace(/<\/(script)/gi, '<\\/$1').replace(/<!--/g, '\\x3C!--');
}

// Resolves the three virtual modules: the engine's bytes, the worker's code
// and the example set's bytes (examples/cases.txt, which the batch loads).
function virtualModules(workerSource) {
  return {
    name: 'tfo-virtual',
    setup(build) {
      build.onResolve({ filter: /^tfo:engine-wasm$/ }, () => ({ path: wasmPath, namespace: 'engine-wasm' }));
      build.onLoad({ filter: /.*/, namespace: 'engine-wasm' }, async () => ({
        contents: await readFile(wasmPath),
        loader: 'binary',
      }));
      build.onResolve({ filter: /^tfo:examples$/ }, () => ({ path: examplesPath, namespace: 'examples' }));
      build.onLoad({ filter: /.*/, namespace: 'examples' }, async () => ({
        contents: await readFile(examplesPath),
        loader: 'binary',
      }));
      build.onResolve({ filter: /^tfo:worker-source$/ }, () => ({ path: 'worker-source', namespace: 'worker-source' }));
      build.onLoad({ filter: /.*/, namespace: 'worker-source' }, () => ({
        contents: `export default ${JSON.stringify(workerSource ?? '')};`,
        loader: 'js',
      }));
    },
  };
}

async function bundle(entry, workerSource) {
  const result = await esbuild.build({
    entryPoints: [resolve(src, entry)],
    bundle: true,
    write: false,
    format: 'iife',
    platform: 'browser',
    target,
    minify,
    legalComments: 'none',
    charset: 'utf8',
    plugins: [virtualModules(workerSource)],
    logLevel: 'warning',
  });
  return result.outputFiles[0].text;
}

const sha256 = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

const workerCode = await bundle('batch-worker.js');
const script = safeInScript(await bundle('main.js', workerCode));
let style = await readFile(resolve(src, 'style.css'), 'utf8');
if (minify) style = (await esbuild.transform(style, { loader: 'css', minify: true, target })).code;
if (/<\/style/i.test(style)) throw new Error('style.css holds "</style"');

// Nothing may be fetched, connected to, framed or submitted; only this
// script and style run, the engine compiles (wasm-unsafe-eval) and the
// worker starts from a blob: URL made from the page's own text.
const csp = [
  "default-src 'none'",
  `script-src ${sha256(script)} 'wasm-unsafe-eval'`,
  `style-src ${sha256(style)}`,
  'worker-src blob:',
  "connect-src 'none'",
  "img-src 'none'",
  "font-src 'none'",
  "media-src 'none'",
  "object-src 'none'",
  "frame-src 'none'",
  "manifest-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

const escapeAttribute = (text) => text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
const fill = {
  CSP: escapeAttribute(csp),
  STYLE: style,
  SCRIPT: script,
  VERSION: escapeAttribute(values.version),
};
const template = await readFile(resolve(src, 'index.html'), 'utf8');
const html = template.replace(/\{\{(CSP|STYLE|SCRIPT|VERSION)\}\}/g, (_, key) => fill[key]);

await mkdir(dirname(resolve(values.out)), { recursive: true });
await writeFile(values.out, html);
const wasmSize = (await readFile(wasmPath)).length;
console.log(
  `tfo.html: ${values.out}, ${Buffer.byteLength(html)} bytes (engine ${wasmSize} bytes, script ${script.length}, worker ${workerCode.length}, style ${style.length})`,
);
