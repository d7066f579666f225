// The page's text box over the game's text field (platform/web/page_text_field.cpp places it).
// A phone opens its keyboard only for a text box of the page, and only when it is focused from
// inside a gesture: so the box takes the focus when it appears (enough for a desktop browser),
// and again on the touchend (or mouseup) of a touch that reached it. Every change of its text
// is sent to the game as SDL's Backspace and text events; after each frame the game writes its
// own text back, so its length and character rules hold.
var Module = typeof Module != 'undefined' ? Module : {};
Module.tessiloTextField = (function () {
  var box = null, scene = [1, 1], frame = null, sent = '', composing = false;

  function canvas() { return Module.canvas || document.getElementById('canvas'); }

  function send(from, to) {
    var was = Array.from(from), now = Array.from(to), same = 0;
    while (same < was.length && same < now.length && was[same] === now[same]) same++;
    for (var i = same; i < was.length; i++) Module.ccall('tessilo_page_key', null, ['number'], [8]);
    var added = now.slice(same).join('');
    if (added) Module.ccall('tessilo_page_typed', null, ['string'], [added]);
  }

  function typed() {
    send(sent, box.value);
    sent = box.value;
  }

  function pressed(e) {
    var code = { Enter: 13, Escape: 27 }[e.key];
    if (!code || e.isComposing) return;
    e.preventDefault();
    Module.ccall('tessilo_page_key', null, ['number'], [code]);
  }

  function make(multiline) {
    var b = document.createElement(multiline ? 'textarea' : 'input');
    b.id = 'tessilo-text';
    b.setAttribute('autocomplete', 'off');
    b.setAttribute('autocorrect', 'off');
    b.setAttribute('autocapitalize', 'words');
    b.setAttribute('spellcheck', 'false');
    b.setAttribute('enterkeyhint', 'done');
    var s = b.style;
    s.position = 'fixed';
    s.boxSizing = 'border-box';
    s.margin = '0';
    s.border = 'none';
    s.outline = 'none';
    s.resize = 'none';
    s.fontFamily = 'Lato, "Helvetica Neue", sans-serif';
    s.touchAction = 'manipulation';
    b.addEventListener('input', typed);
    b.addEventListener('keydown', pressed);
    b.addEventListener('compositionstart', function () { composing = true; });
    b.addEventListener('compositionend', function () { composing = false; typed(); });
    return b;
  }

  // The box over the field, in the page's pixels (the canvas may be scaled and moved).
  function place() {
    if (!box || !frame) return;
    var r = canvas().getBoundingClientRect(), k = r.width / scene[0], s = box.style;
    s.left = r.left + frame.x * k + 'px';
    s.top = r.top + frame.y * k + 'px';
    s.width = frame.width * k + 'px';
    s.height = frame.height * k + 'px';
    s.borderRadius = frame.corner * k + 'px';
    s.fontSize = frame.fontSize * k + 'px';
    s.padding = (frame.multiline ? 12 * k : 0) + 'px ' + 12 * k + 'px';
  }

  // The field's frame and look in window points; the scene's size gives the canvas's scale.
  function show(sceneWidth, sceneHeight, x, y, width, height, corner, fontSize, background,
                colour, multiline, text, placeholder) {
    var appearing = !box;
    if (box && (box.tagName === 'TEXTAREA') !== multiline) hide();
    if (!box) box = make(multiline);
    scene = [sceneWidth, sceneHeight];
    frame = { x: x, y: y, width: width, height: height, corner: corner, fontSize: fontSize,
              multiline: multiline };
    box.style.background = background;
    box.style.color = colour;
    box.placeholder = placeholder;
    if (!composing && box.value !== text) box.value = text;
    if (!composing) sent = text;
    place();
    if (appearing || !box.isConnected) {
      document.body.appendChild(box);
      box.focus({ preventScroll: true });
    }
  }

  function hide() {
    if (!box) return;
    var had = document.activeElement === box;
    box.remove();
    box = null;
    frame = null;
    composing = false;
    if (had) canvas().focus({ preventScroll: true });
  }

  // The gesture that may open a phone's keyboard: a touch that ends on the box.
  function focusOnGesture(e) {
    if (!box || document.activeElement === box) return;
    var p = e.changedTouches ? e.changedTouches[0] : e;
    var r = box.getBoundingClientRect();
    if (p && p.clientX >= r.left && p.clientX <= r.right && p.clientY >= r.top &&
        p.clientY <= r.bottom) {
      box.focus({ preventScroll: true });
    }
  }
  document.addEventListener('touchend', focusOnGesture, true);
  document.addEventListener('mouseup', focusOnGesture, true);
  addEventListener('resize', place);

  return { show: show, hide: hide };
})();
