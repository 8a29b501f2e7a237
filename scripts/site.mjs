#!/usr/bin/env node
// site.mjs -- the steps of ./web.sh build that write the site, under Node.js: the world's pack, the page's bundle, and the site itself through the site builder the maker page uses too (web/site.js).
//
// Usage:
//   node scripts/site.mjs pack COPY_FOLDER PACK_FILE
//       pack COPY_FOLDER's Maps/ and Resource/ (a world's safe copy,
//       scripts/pack-site.py stage) into PACK_FILE, gzip-compressed (the page
//       unpacks it once, web/page/pack.js)
//   node scripts/site.mjs bundle ENTRY OUT
//       write the page's ES modules, ENTRY (web/page.js) and those it
//       imports, as the one classic script OUT that the page and its worker
//       load: one file to fetch instead of one per module, the modules kept
//       apart inside (see bundle() for the forms of import and export it takes)
//   node scripts/site.mjs site [--no-maker] SITE_FOLDER COPY_FOLDER FOLDER...
//       the site of the world in COPY_FOLDER, in SITE_FOLDER: each of the
//       site's files (web/site.js names them) taken from the first FOLDER
//       that has it, sw.js filled in (the offline copy, versioned by the
//       files' hashes). The maker's files go outside the offline copy of the
//       first visit; --no-maker leaves them out, and the link to the maker
//       out of index.html. Beside each file a host may send compressed (HTML,
//       JavaScript, WebAssembly, the manifest) go NAME.br (brotli, Debian's
//       brotli command) and NAME.gz (the gzip command), which scripts/serve.py and most
//       static hosts send to a browser that takes them. Each file is written
//       beside its place and renamed over it once all are written: a link or
//       file already there is replaced, never written through; nothing else
//       in SITE_FOLDER is touched. Prints the site's version.
// Exit status 0, or 1 with the reason on stderr ("web.sh: ..."), 2 for a
// wrong command line.
import { spawn } from 'node:child_process';
import { closeSync, existsSync, fchmodSync, lstatSync, mkdirSync, openSync, readdirSync, readFileSync, renameSync, statSync, unlinkSync,
  writeSync } from 'node:fs';
import { basename, dirname, join, normalize, relative, resolve } from 'node:path';
import { randomBytes } from 'node:crypto';
import { SiteError, buildSite, compressible, packWorld } from '../web/site.js';
import { WorldFolders } from '../web/world-pack.js';

class Refusal extends Error {}

// The world's files under COPY_FOLDER as the builder takes them.
function worldFiles(copy) {
  const files = [];
  const walk = (folder, path) => {
    for (const entry of readdirSync(folder, { withFileTypes: true })) {
      const here = join(folder, entry.name), name = `${path}/${entry.name}`;
      if (entry.isDirectory()) walk(here, name);
      else files.push({ path: name, bytes: readFileSync(here) });
    }
  };
  WorldFolders.forEach((f) => walk(join(copy, f), f));
  return files;
}

// gzip at its best, with no name and no time inside: the same bytes each time.
// The gzip command, not Node.js's own zlib, which packs worlds a third larger.
const gzip = (bytes, name = 'world.data') => squeezed('gzip', ['-9', '-n', '-c'], name, bytes);

// `data` written into a new file beside `path`; returns its name. Renamed
// over `path`, it replaces a link there instead of writing through it.
function writeNew(path, data) {
  if (existsSync(path) && !lstatSync(path).isSymbolicLink() && statSync(path).isDirectory()) {
    throw new Refusal(`${path} is a folder`);
  }
  const temporary = join(dirname(path), `.${basename(path)}.${randomBytes(6).toString('hex')}.new`);
  const fd = openSync(temporary, 'wx', 0o600);
  try {
    fchmodSync(fd, 0o644);
    writeSync(fd, data);
  } catch (error) {
    closeSync(fd);
    unlinkSync(temporary);
    throw error;
  }
  closeSync(fd);
  return temporary;
}

function pack(copy, out) {
  return gzip(packWorld(worldFiles(copy))).then((packed) => renameSync(writeNew(out, packed), out));
}

// `data` through `command` (brotli or gzip, both Debian's), at its best.
function squeezed(command, args, name, data) {
  return new Promise((done, failed) => {
    const child = spawn(command, args, { stdio: ['pipe', 'pipe', 'pipe'] });
    const out = [], said = [];
    child.stdout.on('data', (d) => out.push(d));
    child.stderr.on('data', (d) => said.push(d));
    child.on('error', (error) => failed(error.code === 'ENOENT'
      ? new Refusal(`${command} is not installed (Debian's ${command} package; scripts/setup.sh web installs it)`) : error));
    child.on('close', (status) => {
      if (status === 0) done(new Uint8Array(Buffer.concat(out)));
      else failed(new Refusal(`${command} could not compress ${name}: ${Buffer.concat(said).toString().trim()}`));
    });
    child.stdin.on('error', () => {});
    child.stdin.end(data);
  });
}

// The bytes of `name` from the first of `folders` that has it.
function fromFolders(folders) {
  return (name) => {
    for (const folder of folders) {
      const path = join(folder, name);
      if (existsSync(path)) return readFileSync(path);
    }
    throw new Refusal(`no ${name} in ${folders.join(', ')}`);
  };
}

// Every file in full beside its place before the first takes it.
function writeAll(folder, contents) {
  const staged = [];
  try {
    for (const [name, data] of Object.entries(contents)) staged.push([writeNew(join(folder, name), data), join(folder, name)]);
    for (const [temporary, final] of staged) renameSync(temporary, final);
    staged.length = 0;
  } finally {
    for (const [temporary] of staged) {
      try { unlinkSync(temporary); } catch { /* gone already */ }
    }
  }
}

async function site(folder, copy, sources, withMaker) {
  if (existsSync(folder) === false && lstatSync(folder, { throwIfNoEntry: false })) throw new Refusal(`${folder} is a link to nothing`);
  mkdirSync(folder, { recursive: true });
  const contents = await buildSite({ read: fromFolders(sources), world: worldFiles(copy), withMaker, gzip });
  // brotli at its best takes seconds on the maker's WebAssembly: the files
  // are compressed side by side.
  const names = Object.keys(contents).filter(compressible);
  const variants = await Promise.all(names.map(async (n) => [
    [`${n}.br`, await squeezed('brotli', ['--quality=11', '--stdout', '-'], n, contents[n])],
    [`${n}.gz`, await gzip(contents[n], n)]]));
  variants.flat().forEach(([n, data]) => { contents[n] = data; });
  writeAll(folder, contents);
  const worker = new TextDecoder().decode(contents['sw.js']);
  return /^const Version = '([^']*)';$/m.exec(worker)[1];
}

// ---- the page's bundle -------------------------------------------------------

// The forms of import and export the page's modules use, and all the bundler
// takes: `import { a, b as c } from './x.js';` (at a line's start, a relative
// path, the braces over one line or several) and `export` before a top-level
// `function`, `async function`, `class`, `const` or `let`. Anything else that
// looks like an import or an export is refused, naming the line, rather than
// bundled wrong.
const ImportLine = /^import\s*\{([^}]*)\}\s*from\s*'(\.{1,2}\/[^']+)';[ \t]*$/gm;
const ExportDecl = /^export\s+((?:async\s+)?function\*?|class|const|let)\s+([A-Za-z_$][\w$]*)/gm;
const Leftover = /^\s*(import|export)\b|\bimport\s*\(|\bimport\.meta\b/m;
const Identifier = /^[A-Za-z_$][\w$]*$/;

// The names one import takes, as a destructuring pattern's items.
function importedNames(list, name) {
  const names = [];
  for (const item of list.split(',').map((n) => n.trim())) {
    if (!item) continue;
    const parts = item.split(/\s+/);
    if (parts.length === 3 && parts[1] === 'as' && Identifier.test(parts[0]) && Identifier.test(parts[2])) {
      names.push(`${parts[0]}: ${parts[2]}`);
    } else if (parts.length === 1 && Identifier.test(parts[0])) {
      names.push(parts[0]);
    } else {
      throw new Refusal(`bundle: ${name}: cannot bundle the import of '${item}'`);
    }
  }
  return names;
}

// A module's text as the bundle holds it: its imports taken out (each loaded
// through `load`), whole-line comments, blank lines and indentation gone (no
// string of the page's spans lines), `export` taken off its declarations.
function bundled(text, path, name, load) {
  for (const line of text.split('\n')) {
    if ((line.match(/`/g) || []).length % 2) {
      throw new Refusal(`bundle: ${name}: a template string spans lines, which the bundle's layout would change: ${line.trim()}`);
    }
  }
  const imports = [];
  let body = text.replace(ImportLine, (all, list, from) => {
    const names = importedNames(list, name);
    const target = join(dirname(path), from);
    imports.push({ names, source: load(target), wanted: names.map((n) => n.split(':')[0]) });
    return '';
  });
  body = body.split('\n').map((l) => l.trim()).filter((l) => l && !l.startsWith('//')).join('\n');
  const exports = [...body.matchAll(ExportDecl)].map((m) => m[2]);
  body = body.replace(ExportDecl, (all) => all.slice('export'.length).trimStart());
  for (const line of body.split('\n')) {
    if (Leftover.test(line)) throw new Refusal(`bundle: ${name}: an import or export of a form it cannot bundle: ${line.trim()}`);
  }
  return { imports, body, exports };
}

// Writes the ES module `entry` and the modules it imports, each exactly once
// and after those it imports, as one classic script: each module a function
// of its own (so its names stay its own, in strict mode, as in a module),
// handing its exports to those that import them.
function bundle(entry, out) {
  const order = [], seen = new Map(), visiting = [];
  const root = dirname(resolve(entry));
  const load = (file) => {
    const path = normalize(resolve(file)), name = relative(root, path);
    if (seen.has(path)) return seen.get(path);
    if (visiting.includes(path)) throw new Refusal(`bundle: ${name} imports itself through ${visiting.join(', ')}`);
    let text;
    try {
      text = readFileSync(path, 'utf8');
    } catch (error) {
      throw new Refusal(`bundle: cannot read ${name}: ${error.code === 'ENOENT' ? 'No such file or directory' : error.message}`);
    }
    visiting.push(path);
    const module = { name, ...bundled(text, path, name, load) };
    for (const { wanted, source } of module.imports) {
      const missing = wanted.find((w) => !order[source].exports.includes(w));
      if (missing) throw new Refusal(`bundle: ${name} imports ${missing}, which ${order[source].name} does not export`);
    }
    visiting.pop();
    order.push(module);
    seen.set(path, order.length - 1);
    return order.length - 1;
  };
  load(entry);
  const parts = [`// ${basename(out)} -- the game's page and its worker in one script, written by ./web.sh build ` +
    `(scripts/site.mjs bundle) from web/${basename(entry)} and the modules it imports: edit those, not this.\n`,
  "(function () {\n'use strict';\nvar modules = [];\n"];
  order.forEach(({ name, imports, body, exports }, index) => {
    parts.push(`// ---- ${name}\nmodules[${index}] = (function () {\n'use strict';\n`);
    for (const { names, source } of imports) parts.push(`const { ${names.join(', ')} } = modules[${source}];\n`);
    parts.push(`${body.replace(/\n+$/, '')}\n`, `return { ${exports.join(', ')} };\n})();\n`);
  });
  parts.push('})();\n');
  renameSync(writeNew(out, new TextEncoder().encode(parts.join(''))), out);
}

// ---- the command line ----------------------------------------------------------

const Usage = 'usage: node scripts/site.mjs pack COPY_FOLDER PACK_FILE\n' +
  '       node scripts/site.mjs bundle ENTRY OUT\n' +
  '       node scripts/site.mjs site [--no-maker] SITE_FOLDER COPY_FOLDER FOLDER...';

async function main(args) {
  const [command, ...rest] = args;
  if (command === 'pack' && rest.length === 2) return pack(...rest);
  if (command === 'bundle' && rest.length === 2) return bundle(...rest);
  if (command === 'site') {
    const withMaker = rest[0] !== '--no-maker';
    const [folder, copy, ...sources] = withMaker ? rest : rest.slice(1);
    if (sources.length) return console.log(await site(folder, copy, sources, withMaker));
  }
  console.error(Usage);
  process.exitCode = 2;
}

// A terminal shows the reason as written, never acting on a character of it.
const printable = (text) => text.replace(/[\u0000-\u001f\u007f-\u009f]/g, (c) => `\\x${c.charCodeAt(0).toString(16).padStart(2, '0')}`);

main(process.argv.slice(2)).catch((error) => {
  const known = error instanceof Refusal || error instanceof SiteError;
  const why = known ? error.message : error.code && error.path ? `${error.path}: ${error.message}` : String(error.stack || error);
  console.error(`web.sh: ${printable(why)}`);
  process.exitCode = 1;
});
