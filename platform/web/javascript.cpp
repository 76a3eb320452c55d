// What the own GL layer takes from the page's JavaScript: the sine and
// cosine (in double precision, and rounded to single), WebGL's enable, and
// its one WebGL draw. They are kept in this one
// file so that the rest of the layer is plain C++, which the native unit
// tests (platform/web/tests/native/) compile with their own definitions of
// these functions in place of this file. The functions written in
// JavaScript are not definitions that the linker looks for in a library:
// they come with DrawTriangles and EnableInWebGL, which every program that
// draws calls.
//
// The draw: a block's triangles in a buffer, each vertex with its position
// and colour, through a shader pair that transforms the position by the
// matrix handed in and fills with the colour. The shaders, the buffer and
// the vertex layout are made at the first draw and kept on the context;
// WebGL's other state (depth test, blending, the clear colour, the
// viewport) is set by the programs' own calls.
#include <GL/gl.h>
#include <emscripten.h>

#include "own_gl.h"

// clang-format off
EM_JS(double, BrowserSine, (double radians), { return Math.sin(radians); });
EM_JS(double, BrowserCosine, (double radians), { return Math.cos(radians); });
// clang-format on

GLfloat SingleSine(GLfloat radians) { return static_cast<GLfloat>(BrowserSine(radians)); }
GLfloat SingleCosine(GLfloat radians) { return static_cast<GLfloat>(BrowserCosine(radians)); }

namespace {

bool prepared = false;

// clang-format off
EM_JS(void, PrepareDrawing, (int stride), {
    var gl = GLctx;
    var program = gl.createProgram();
    [[gl.VERTEX_SHADER, 'attribute vec3 p,c;uniform mat4 m;varying vec3 v;void main(){v=c;gl_Position=m*vec4(p,1.);}'],
     [gl.FRAGMENT_SHADER, '#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n' +
         'varying vec3 v;void main(){gl_FragColor=vec4(v,1.);}']].forEach(function(source) {
        var shader = gl.createShader(source[0]);
        gl.shaderSource(shader, source[1]);
        gl.compileShader(shader);
        gl.attachShader(program, shader);
    });
    gl.bindAttribLocation(program, 0, 'p');
    gl.bindAttribLocation(program, 1, 'c');
    gl.linkProgram(program);
    gl.useProgram(program);
    gl.quorvelTransform = gl.getUniformLocation(program, 'm');
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.vertexAttribPointer(0, 3, gl.FLOAT, false, stride, 0);
    gl.vertexAttribPointer(1, 3, gl.FLOAT, false, stride, 12);
    gl.enableVertexAttribArray(0);
    gl.enableVertexAttribArray(1);
});
EM_JS(void, DrawWithWebGL, (const GLfloat* vertices, int floats, const GLfloat* transform), {
    var gl = GLctx;
    gl.uniformMatrix4fv(gl.quorvelTransform, false, HEAPF32.subarray(transform >> 2, (transform >> 2) + 16));
    gl.bufferData(gl.ARRAY_BUFFER, HEAPF32.subarray(vertices >> 2, (vertices >> 2) + floats), gl.STREAM_DRAW);
    gl.drawArrays(gl.TRIANGLES, 0, floats / 6);
});
// clang-format on

}  // namespace

void DrawTriangles(const GLfloat* vertices, int count, const GLfloat* transform) {
    if (!prepared) PrepareDrawing(kFloatsPerVertex * static_cast<int>(sizeof(GLfloat)));
    prepared = true;
    DrawWithWebGL(vertices, count * kFloatsPerVertex, transform);
}

// WebGL's own enable, imported from the toolkit's JavaScript under its GL
// name but called here by another, so that capabilities.cpp can define
// glEnable.
extern "C" __attribute__((import_module("env"), import_name("glEnable"))) void WebGLEnable(GLenum capability);

void EnableInWebGL(GLenum capability) { WebGLEnable(capability); }
