// The web platform's functions that need parts of the toolkit's runtime,
// which a library names so that the link keeps them: the keep-alive count
// that lets the runtime end only when nothing holds it, and the GL
// context table that the toolkit's WebGL functions draw through.
mergeInto(LibraryManager.library, {
    KeepRuntimeAlive__deps: ['$runtimeKeepalivePush'],
    KeepRuntimeAlive: function () { runtimeKeepalivePush(); },
    LetRuntimeEnd__deps: ['$runtimeKeepalivePop'],
    LetRuntimeEnd: function () { runtimeKeepalivePop(); },
    UsePageContext__deps: ['$GL'],
    UsePageContext: function () {
        var context = Module['webGLContext'];
        if (!context) return false;
        GL.makeContextCurrent(GL.registerContext(context, { majorVersion: 1 }));
        return true;
    },
});
