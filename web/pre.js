// Start-up of the game in its page: the program's arguments, and the save folder.
// The page's address may carry the arguments: index.html?args=--level+1+--seed+3
// (without it the game starts as on a phone, writing its events to the console).
(function () {
  var query = new URLSearchParams(typeof location === 'undefined' ? '' : location.search);
  var args = query.get('args');
  Module['arguments'] = args !== null ? args.split(/\s+/).filter(Boolean) : ['--events', '/dev/stdout'];
})();

// SDL keeps the game's preference folder (the saves and the downloaded bundles) under
// /libsdl. It is mounted over IndexedDB and read back before the game starts.
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('rl-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('rl-web: cannot read the saves: ' + err);
    removeRunDependency('rl-saves');
  });
}]);

// After each save: copy the folder to IndexedDB, one copy at a time.
(function () {
  var busy = false, again = false;
  Module['rlSavesSynced'] = 0;
  Module['rlSyncSaves'] = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error('rl-web: cannot write the saves: ' + err);
      else { Module['rlSavesSynced']++; console.log('rl-web: saves synced'); }
      if (again) { again = false; Module['rlSyncSaves'](); }
    });
  };
})();
