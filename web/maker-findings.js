// maker-findings.js -- the findings list: errors first, each with where it lies in the Tiled map and in the world, and, for one about the player's room, which paint would mend it.

// Which paint mends a finding about the player's room, by the checker's
// stable codes (tools/check/GFinding.h), and how.
const Mends = {
  'start-blocked': ['walkable', 'paint walkable over the blocking tiles under the start box (world tiles 20 to 23 across, 15 to 19 down) so that the player can move'],
  'ground-unreachable': ['blocks', 'paint blocks over ground nobody should walk on, or walkable across what shuts it off so that the player can get there'],
  'gap-narrow': ['walkable', 'paint walkable beside the gap to widen it to 5 tiles across and 6 down, or blocks over it if the player is not meant to pass'],
  'gaps-more': ['walkable', 'paint walkable beside each gap to widen it, or blocks over it'],
  'edge-open': ['blocks', 'paint blocks along this edge so that the player cannot walk out of the world'],
  'first-frame-open': ['blocks', 'paint blocks on a tile of the first-frame box (world tiles 0 to 3 across, 0 to 4 down)'],
};

export function mendOf(finding) {
  const mend = Mends[finding.code];
  return mend ? { paint: mend[0], text: mend[1] } : null;
}

function place(f, li) {
  const where = [];
  if (f.tiled) {
    li.dataset.tiledX = f.tiled.x;
    li.dataset.tiledY = f.tiled.y;
    if (f.tiled.layer !== null) li.dataset.tiledLayer = f.tiled.layer;
    where.push('in Tiled: ' + (f.tiled.layer !== null ? 'layer "' + f.tiled.layer + '", ' : '') + 'tile ' + f.tiled.x + ', ' + f.tiled.y);
  }
  if (f.world) {
    li.dataset.worldX = f.world.x;
    li.dataset.worldY = f.world.y;
    where.push('in the world: tile ' + f.world.x + ', ' + f.world.y);
  }
  if (f.file && f.source !== 'import') where.push(f.file + ':' + f.line + ':' + f.column);
  return where;
}

function small(text, className) {
  const s = document.createElement('small');
  s.textContent = text;
  if (className) s.className = className;
  return s;
}

// One finding's item; `choose(paint)` chooses the paint it names.
function item(f, choose) {
  const li = document.createElement('li');
  li.dataset.severity = f.severity;
  if (isVerdict(f)) li.classList.add('verdict');
  if (f.code) li.dataset.code = f.code;
  const head = document.createElement('b');
  head.textContent = f.severity + ': ';
  li.append(head, document.createTextNode(f.text));
  const where = place(f, li);
  if (where.length) li.appendChild(small(' (' + where.join('; ') + ')'));
  if (f.said && f.said !== 'wendrake-import: ' + f.text) li.appendChild(small(f.said, 'said'));
  const mend = f.world && mendOf(f);
  if (mend) {
    li.dataset.mend = mend.paint;
    const p = document.createElement('span');
    p.className = 'mend';
    p.hidden = true;
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = 'Paint ' + mend.paint;
    b.addEventListener('click', (event) => { event.stopPropagation(); choose(mend.paint); });
    p.append(document.createTextNode('To mend it: ' + mend.text + '. '), b);
    li.appendChild(p);
  }
  return li;
}

// Whether a finding says the world will not play, the importer's verdict
// (the player cannot move, or reaches too little) or the checker's blocked
// start box; and whether it is that the player cannot move.
export function isVerdict(f) { return f.verdict === true || f.code === 'start-blocked'; }
export function cannotMove(f) { return f.code === 'cannot-move' || f.code === 'start-blocked'; }

// `found` shown in `list`: the verdict first, then errors, then the rest
// (each kind in the order found); a click (or Enter) on one with a world
// tile calls `point(finding)` and shows how to mend it. The findings in the
// order shown.
export function showFindings(list, found, point, choose) {
  const rank = (f) => (isVerdict(f) ? 0 : f.severity === 'error' ? 1 : 2);
  found = [0, 1, 2].flatMap((r) => found.filter((f) => rank(f) === r));
  list.textContent = '';
  for (const f of found) {
    const li = item(f, choose);
    if (f.world) {
      li.tabIndex = 0;
      li.classList.add('placed');
      const pick = () => {
        for (const c of list.children) {
          c.classList.toggle('pointed', c === li);
          const mend = c.querySelector('.mend');
          if (mend) mend.hidden = c !== li;
        }
        point(f);
      };
      li.addEventListener('click', pick);
      li.addEventListener('keydown', (e) => { if (e.key === 'Enter') pick(); });
    }
    list.appendChild(li);
  }
  return found;
}
