// maker-worker-client.js -- the page's side of the maker's worker (maker-worker.js): starts it, stops one that says nothing for too long, and keeps one edit and one view in flight at a time, the latest asked for going next.

// A worker that says nothing for this long while it works is stopped: an
// import of the largest map the game takes is done in seconds.
const PatienceMs = 300 * 1000;

export class MakerWorker {
  // `on` has a function for each message type the worker sends
  // (maker-worker.js), and failed(why) for a worker that stopped.
  constructor(on) {
    this.on = on;
    this.worker = null;
    this.patience = null;
    this.working = 0;          // imports and edits not yet answered
    this.flight = { edit: null, view: null };  // the message in flight of each kind
    this.next = { edit: null, view: null };    // the latest asked for meanwhile
    this.worlds = [];          // resolvers of world() calls, in order
    this.ids = 0;
  }

  start() {
    if (this.worker) return;
    this.worker = new Worker('maker-worker.js');
    this.worker.onerror = (event) => { event.preventDefault(); this.fail(event.message || 'the worker stopped'); };
    this.worker.onmessage = (event) => this.heard(event.data);
  }
  fail(why) {
    clearTimeout(this.patience);
    if (this.worker) this.worker.terminate();
    this.worker = null;  // a new one next time: this one's memory may be spoilt
    this.working = 0;
    this.flight = { edit: null, view: null };
    this.next = { edit: null, view: null };
    this.worlds.splice(0).forEach((w) => w.reject(new Error(why)));
    this.on.failed(why);
  }
  wait() {
    clearTimeout(this.patience);
    if (this.working > 0) this.patience = setTimeout(() => this.fail('it took longer than ' + PatienceMs / 1000 + ' s'), PatienceMs);
  }
  post(message, transfer) {
    this.start();
    this.worker.postMessage(message, transfer || []);
  }

  import(message, transfer) {
    this.next = { edit: null, view: null };
    this.working++;
    this.wait();
    this.post({ type: 'import', ...message }, transfer);
  }
  // An edit (or a view) goes now, or once the one in flight is answered.
  edit(message) { return this.send('edit', message); }
  view(message) { return this.send('view', message); }
  send(kind, message) {
    const m = { type: kind, id: ++this.ids, ...message };
    if (this.flight[kind]) { this.next[kind] = m; return m.id; }
    this.flight[kind] = m;
    if (kind === 'edit') { this.working++; this.wait(); }
    this.post(m);
    return m.id;
  }
  // Whether a view is in flight or waiting to go.
  viewing() { return !!(this.flight.view || this.next.view); }
  world() {
    return new Promise((resolve, reject) => {
      this.worlds.push({ resolve, reject });
      this.post({ type: 'world' });
    });
  }

  heard(message) {
    if (message.type === 'imported' || message.type === 'checked') this.working--;
    this.wait();
    if (message.type === 'world') { this.worlds.shift().resolve(message.files); return; }
    if (message.type === 'failed') { this.fail(message.why); return; }
    const kind = message.type === 'checked' ? 'edit' : message.type === 'view' ? 'view' : null;
    let asked = null;
    if (kind) {
      asked = this.flight[kind];
      this.flight[kind] = null;
      const next = this.next[kind];
      this.next[kind] = null;
      if (next) this.send(kind, next);
    }
    if (this.on[message.type]) this.on[message.type](message, asked);
  }
}
