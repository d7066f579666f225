// Runs inside the game's module before it starts. The data folder lives in IndexedDB: it is
// mounted at /data and read back before main runs. The game writes its files by renaming a
// finished temporary file over them, and its recordings by appending to them; each rename and
// each append is followed by a write-back of the folder (one at a time: those that come during
// one make one more). IDBFS applies a write-back in one transaction, so IndexedDB holds the old
// files or the new.
//
// A page being closed may not live to finish that asynchronous write, so when it goes away the
// folder (its recordings too) is also copied into localStorage (synchronous, one key written
// whole); the next start lays that copy over what IndexedDB gave back and drops it once
// IndexedDB has stored it.
var Module = typeof Module != 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var kFolder = '/data';
  var kCopyKey = 'tessilo-data-at-close';
  ENV.TESSILO_DATA_DIR = kFolder;
  FS.mkdir(kFolder);
  FS.mount(IDBFS, {}, kFolder);

  var writing = false, again = false, closing = false;
  function writeBack() {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (error) {
      if (error) err('tessilo: cannot store the data (' + error + ')');
      // IndexedDB now holds everything a copy from the last close had (or newer files); a
      // closing page keeps its own fresh copy.
      if (!error && !closing) localStorage.removeItem(kCopyKey);
      writing = false;
      Module.tessiloWrites = (Module.tessiloWrites || 0) + 1;
      if (again) {
        again = false;
        writeBack();
      }
    });
  }
  // True while no write-back is under way or waiting (the tests wait for it before reloading).
  Module.tessiloStored = function () { return !writing && !again; };

  // The folder's files as text, named by their path inside it ("settings.json",
  // "recordings/x.tsr"): its files and those of its folders, one level down.
  function folderFiles(withFolders) {
    var files = {};
    function add(folder, prefix, depth) {
      FS.readdir(folder).forEach(function (name) {
        var path = folder + '/' + name, mode = FS.stat(path).mode;
        if (name === '.' || name === '..') return;
        if (FS.isDir(mode)) {
          if (depth === 0 && withFolders) add(path, name + '/', 1);
          return;
        }
        if (!FS.isFile(mode)) return;
        var bytes = FS.readFile(path), text = '';
        for (var i = 0; i < bytes.length; i += 8192) {
          text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
        }
        files[prefix + name] = text;
      });
    }
    add(kFolder, '', 0);
    return files;
  }

  // A name the copy may hold: a file of the folder, or of one folder in it.
  function safeName(name) {
    var parts = name.split('/');
    return parts.length <= 2 && parts.every(function (part) {
      return part !== '' && part !== '.' && part !== '..';
    });
  }

  function layCopyOver() {
    var copy;
    try {
      copy = JSON.parse(localStorage.getItem(kCopyKey) || 'null');
    } catch (e) {
      copy = null;  // a damaged copy is ignored; IndexedDB's files stand
    }
    if (!copy || typeof copy != 'object') return false;
    Object.keys(copy).forEach(function (name) {
      if (!safeName(name) || typeof copy[name] != 'string') return;
      var text = copy[name], bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
      try {
        var slash = name.indexOf('/');
        if (slash > 0 && !FS.analyzePath(kFolder + '/' + name.slice(0, slash)).exists) {
          FS.mkdir(kFolder + '/' + name.slice(0, slash));
        }
        FS.writeFile(kFolder + '/' + name, bytes);
      } catch (e) {
        err('tessilo: cannot restore ' + name + ' from the copy made at close (' + e + ')');
      }
    });
    return true;
  }

  addRunDependency('tessilo-data');
  FS.syncfs(true, function (error) {
    if (error) err('tessilo: cannot read the saved data (' + error + ')');
    if (layCopyOver()) writeBack();
    removeRunDependency('tessilo-data');
  });

  var rename = FS.rename;
  FS.rename = function (from, to) {
    rename.apply(FS, arguments);
    if (to.indexOf(kFolder + '/') === 0) writeBack();
  };
  var write = FS.write;
  FS.write = function (stream) {
    var written = write.apply(FS, arguments);
    if (stream.path && stream.path.indexOf(kFolder + '/') === 0) writeBack();
    return written;
  };
  // The game saves on the way out first (a closed tab may have had no beforeunload to tell it),
  // then the last state is copied.
  addEventListener('pagehide', function (event) {
    if (Module._tessilo_page_hiding) Module._tessilo_page_hiding(event.persisted ? 1 : 0);
    closing = true;
    try {
      localStorage.setItem(kCopyKey, JSON.stringify(folderFiles(true)));
    } catch (e) {
      // Too much for localStorage: the game's own files at least (the recordings then have
      // what IndexedDB stored of them).
      try {
        localStorage.setItem(kCopyKey, JSON.stringify(folderFiles(false)));
      } catch (e2) {
        err('tessilo: cannot keep the data at close (' + e2 + ')');
      }
    }
  });
  // Back from the browser's page cache: the page lives on, and its next write-back drops the copy.
  addEventListener('pageshow', function (event) {
    if (event.persisted) closing = false;
  });
});

// Browsers start audio only from a gesture; OpenAL's context is resumed by the first one
// (touchstart alone does not count as a gesture, its touchend does).
['touchend', 'mouseup', 'keydown'].forEach(function (type) {
  document.addEventListener(type, function () {
    if (typeof AL == 'undefined' || !AL.currentCtx) return;
    var audio = AL.currentCtx.audioCtx;
    if (audio && audio.state === 'suspended') audio.resume();
  }, true);
});
