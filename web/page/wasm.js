// wasm.js -- the game's WebAssembly, compiled while it downloads.

// Compiles the WebAssembly at `url` into a module the game is started on
// (game.js), as it streams in where the host serves it as application/wasm,
// from its bytes once they are all in where it does not. Started with the
// world's download, so that neither waits for the other.
export async function compileWasm(url) {
  let response;
  try {
    response = await fetch(url);
  } catch (error) {
    throw new Error(`${url} did not arrive (${error.message})`);
  }
  if (!response.ok) throw new Error(`${url} did not arrive (${response.status} ${response.statusText})`);
  const type = response.headers.get('Content-Type') || '';
  if (typeof WebAssembly.compileStreaming === 'function' && /^application\/wasm\s*(;|$)/i.test(type)) {
    return WebAssembly.compileStreaming(response);
  }
  return WebAssembly.compile(await response.arrayBuffer());
}
