// The page around the game: the canvas fills the screen at the game's aspect (SDL draws it at
// the device's pixel ratio), the browser's own scrolling and zooming are blocked, and the
// query string chooses the device (?device=tablet; else a tablet when the screen is large)
// and may name the online service's server (?service=https://...; http(s) addresses only).
// ?watch=BOARD/PLAYERID plays that entry's kept game; its server is ?service= or else the
// server this page is served from.
// The game's keys need its canvas focused.
(function () {
  var canvas = document.getElementById('canvas');
  var params = new URLSearchParams(location.search);
  var shortSide = Math.min(screen.width, screen.height);
  var tablet = params.get('device') ? params.get('device') === 'tablet' : shortSide >= 700;
  var scene = tablet ? [768, 1024] : [320, 568];
  var args = ['--device', tablet ? 'tablet' : 'phone'];
  var watch = params.get('watch');
  if (watch && !/^[A-Z0-9_]+\/[A-Za-z0-9]+$/.test(watch)) {
    console.warn('tessilo: ?watch= is BOARD/PLAYERID, not ' + watch);
    watch = null;
  }
  var service = serviceURL(params.get('service')) || (watch ? location.origin : null);
  if (service) args.push('--service', service);
  if (watch) args.push('--watch', watch);

  function serviceURL(text) {
    try {
      var url = new URL(text || '');
      if (url.protocol === 'http:' || url.protocol === 'https:') return url.href;
    } catch (e) {}
    if (text) console.warn('tessilo: ?service= needs an http(s) address, not ' + text);
    return null;
  }

  function fit() {
    var scale = Math.min(innerWidth / scene[0], innerHeight / scene[1]);
    canvas.style.width = Math.floor(scene[0] * scale) + 'px';
    canvas.style.height = Math.floor(scene[1] * scale) + 'px';
  }
  fit();
  addEventListener('resize', fit);  // before SDL's own listener, which reads this size
  // Keys reach the game only while its canvas has the focus, which SDL's own mouse and touch
  // handlers keep the browser from giving: the page gives it at the start and on every press.
  canvas.focus({ preventScroll: true });
  canvas.addEventListener('pointerdown', function () { canvas.focus({ preventScroll: true }); });
  ['touchmove', 'gesturestart', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      var status = document.getElementById('status');
      if (status) status.textContent = text;
    },
    onRuntimeInitialized: function () {
      var status = document.getElementById('status');
      if (status) status.remove();
    },
  };
})();
