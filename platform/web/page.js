// The page around the game: the canvas fills the screen at the game's aspect (SDL draws it at
// the device's pixel ratio; a phone held sideways is asked to turn upright), the browser's own
// scrolling and zooming are blocked, and the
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

  // The canvas on whole device pixels (at any pixel ratio), the height following the width to
  // the pixel; SDL cuts the part of a pixel left over rather than leave a dark row or column.
  function fit() {
    var ratio = devicePixelRatio || 1;
    var across = Math.floor(innerWidth * ratio), down = Math.floor(innerHeight * ratio);
    var width = Math.floor(Math.min(across, (down * scene[0]) / scene[1]));
    var height = Math.min(down, Math.round((width * scene[1]) / scene[0]));
    var s = canvas.style;
    s.width = width / ratio + 'px';
    s.height = height / ratio + 'px';
    s.left = Math.floor((across - width) / 2) / ratio + 'px';
    s.top = Math.floor((down - height) / 2) / ratio + 'px';
    // A phone on its side shows the game too small to play: the page asks for it upright.
    var sideways = !tablet && navigator.maxTouchPoints > 0 && innerWidth > innerHeight;
    document.body.classList.toggle('sideways', sideways);
  }
  fit();
  addEventListener('resize', fit);  // before SDL's own listener, which reads this size
  // The name box's face, loaded now so the box shows in it from the first time.
  if (document.fonts) document.fonts.load('16px Lato').catch(function () {});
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
