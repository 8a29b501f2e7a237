// maker-importer-said.js -- the importer's printed lines read as findings: its warnings, its refusal, which given file names a missing one, and its verdict on how the world plays. Until the importer reports its findings as JSON, the page reads its English here, and only here.

// The importer's warnings, and its refusal where it wrote no world; `texts`
// the given maps' and tilesets' texts ({ path: text }).
export function importerFindings(said, refused, texts) {
  const found = [];
  for (const line of said) {
    const w = /^wendrake-import: (.+?): warning: (.*)$/.exec(line);
    if (w) { found.push({ severity: 'warning', file: w[1], text: w[2], source: 'import' }); continue; }
    if (refused && /^wendrake-import: /.test(line) && !/: skipped: /.test(line)) {
      found.push({ severity: 'error', text: missingFile(line, texts) || line.replace(/^wendrake-import: /, ''),
        said: line, source: 'import' });
    }
  }
  return found;
}

// The importer's "X: cannot read...: No such file or directory", said as
// which given file names X.
export function missingFile(line, texts) {
  const m = /^wendrake-import: (.+?): cannot read(?: the image of tileset .*| the map's tileset)?: (?:No such file or directory|not among the files given)$/.exec(line);
  if (!m) return null;
  const missing = m[1], base = missing.split('/').pop();
  const namer = Object.keys(texts).find((name) => texts[name].indexOf(base) >= 0);
  return (namer || 'the map') + ' names ' + missing + ': add it';
}

// The importer's verdict, the sentence it ends with after its own check of
// the world where the world plays badly: "the player cannot move" (status 3)
// or reaches too little of its ground, and what would help most.
const CheckedLine = /^wendrake-import: checked the world as wendrake-check does: /;
export function verdictOf(said, status) {
  const checked = said.findIndex((line) => CheckedLine.test(line));
  const sentence = checked >= 0 ? said.slice(checked + 1).find((line) => /^wendrake-import: /.test(line)) : null;
  if (!sentence) return [];
  return [{ severity: 'warning', code: status === 3 ? 'cannot-move' : 'plays-badly', verdict: true, source: 'import',
    text: sentence.replace(/^wendrake-import: /, '') }];
}
