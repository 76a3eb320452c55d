  // Over http(s), a page of the site folder (data-site on its root element)
  // links the site's manifest, which lets a browser install the site as an
  // app, and registers its service worker, which keeps the site for use
  // offline. From disk neither can work, and a page served on its own has
  // neither beside it, so both are left out there and no request of the page
  // fails. A registration that fails all the same (service workers turned
  // off) is not the program's failure: the page runs as it would without.
  (function () {
    if (!/^https?:$/.test(location.protocol) || !document.documentElement.hasAttribute('data-site')) return;
    var manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.append(manifest);
    if (!('serviceWorker' in navigator)) return;
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('service-worker.js').catch(function () {});
    });
  })();
