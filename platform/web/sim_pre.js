// The simulator as a node program: the game's art (its sizes shape the physics bodies) is read
// from the folder named by TESSILO_SIM_ASSETS, mounted where the build looks for it; a folder
// named by TESSILO_SIM_FILES is /files (recordings to replay, say).
var Module = typeof Module != 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = process.env.TESSILO_SIM_ASSETS;
  if (!folder) {
    err('tessilo-sim: TESSILO_SIM_ASSETS names no asset folder');
    return;
  }
  FS.mkdir('/assets');
  FS.mount(NODEFS, { root: folder }, '/assets');
  if (process.env.TESSILO_SIM_FILES) {
    FS.mkdir('/files');
    FS.mount(NODEFS, { root: process.env.TESSILO_SIM_FILES }, '/files');
  }
});
