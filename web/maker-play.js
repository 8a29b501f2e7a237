// maker-play.js -- the made world played in the maker's own page, with the game page's style and its stage, pad and controls line (taken from index.html once), so that it plays here as it does there.

export class Player {
  constructor(playView, makerView, back) {
    Object.assign(this, { playView, makerView, back });
    this.game = null;
    this.page = null;
  }

  elements() {
    if (!this.page) {
      this.page = fetch('index.html').then((r) => {
        if (!r.ok) throw new Error('index.html did not arrive (' + r.status + ')');
        return r.text();
      }).then((text) => {
        const page = new DOMParser().parseFromString(text, 'text/html');
        page.querySelectorAll('style').forEach((style) => document.head.appendChild(document.importNode(style, true)));
        for (const id of ['stage', 'pad', 'bar']) {
          const element = page.getElementById(id);
          if (!element) throw new Error('index.html has no #' + id);
          this.playView.insertBefore(document.importNode(element, true), this.back);
        }
        const link = document.getElementById('maker-link');
        if (link) link.remove();
        // index.html's rules are for a page that never scrolls: the maker's view does.
        this.makerView.style.overflow = 'auto';
      });
      this.page.catch(() => { this.page = null; });
    }
    return this.page;
  }

  // `world` a Map of path -> bytes, played with the game page's own code (web/page.js).
  async play(world) {
    await this.elements();
    this.makerView.hidden = true;
    this.playView.hidden = false;
    this.game = window.WendrakePage.playOnPage({ files: world, offline: false });
  }
  stop() {
    if (this.game) this.game.stop();
    this.game = null;
    this.playView.hidden = true;
    this.makerView.hidden = false;
  }
}
