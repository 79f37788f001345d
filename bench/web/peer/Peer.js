// The benchmark's peer: the program's scene, drawn by three.js's MarchingCubes object. The same
// three balls on the same paths, the same field (each ball's radius squared over the squared
// distance, summed, cut at 1.0) sampled at the same lattice points, the same camera, unlit.
// ?lattice=N gives N cells a side, as the program's + and - keys do.
import * as THREE from "three";
import { MarchingCubes } from "three/addons/objects/MarchingCubes.js";

const n = Number(new URLSearchParams(location.search).get("lattice") || 31);
// MarchingCubes cuts the cells between its points 1 and size - 2 and keeps a point of apron on
// each side: N + 1 points of the program's lattice need N + 3.
const size = n + 3;

const renderer = new THREE.WebGLRenderer({ antialias: false });
renderer.setSize(640, 480);
document.body.appendChild(renderer.domElement);
const scene = new THREE.Scene();
const camera = new THREE.PerspectiveCamera(45, 640 / 480, 0.1, 100);
const effect = new MarchingCubes(size, new THREE.MeshBasicMaterial({ color: 0x6688cc }), false, false, 400000);
effect.isolation = 1.0;
// The object's points x * 2 / size - 1 moved onto the program's lattice, -1 to 1 from point 1.
const scale = size / n;
effect.scale.setScalar(scale);
effect.position.setScalar(scale - 1 - 2 / n);
// The program's camera: back 2.5, turned about y, then about x.
const turn = new THREE.Group();
turn.rotation.order = "YXZ";
turn.position.z = -2.5;
turn.add(effect);
scene.add(turn);

const radii = [0.3, 0.22, 0.25];
const centres = [[0.5, 0, 0], [0, 0, 0], [0, 0, 0]];
function animateBalls(t) {
  centres[1][0] = 0.4 * Math.sin(t / 400) - 0.25 * Math.cos(t / 600);
  centres[1][1] = 0.45 * Math.cos(t / 400) - 0.2 * Math.cos(t / 600);
  centres[2][0] = -0.4 * Math.cos(t / 500) - 0.2 * Math.sin(t / 600);
  centres[2][2] = 0.4 * Math.sin(t / 500) - 0.2 * Math.sin(t / 400);
}

// Each ball's squared distance along each axis, once per axis and frame, as the program does.
const axis = [0, 1, 2].map(() => [0, 1, 2].map(() => new Float32Array(n + 1)));
const radius2 = new Float32Array(3);
function evaluateField() {
  for (let b = 0; b < 3; b++) {
    radius2[b] = radii[b] * radii[b];
    for (let a = 0; a <= n; a++) {
      const p = (2 * a) / n - 1;
      for (let c = 0; c < 3; c++) {
        const d = p - centres[b][c];
        axis[b][c][a] = d * d;
      }
    }
  }
  const field = effect.field;
  const [x0, y0, z0] = axis[0], [x1, y1, z1] = axis[1], [x2, y2, z2] = axis[2];
  const [r0, r1, r2] = radius2;
  for (let k = 0; k <= n; k++) {
    for (let j = 0; j <= n; j++) {
      const row = (k + 1) * size * size + (j + 1) * size + 1;
      const yz0 = y0[j] + z0[k], yz1 = y1[j] + z1[k], yz2 = y2[j] + z2[k];
      for (let i = 0; i <= n; i++)
        field[row + i] = r0 / (x0[i] + yz0) + r1 / (x1[i] + yz1) + r2 / (x2[i] + yz2);
    }
  }
}

const start = performance.now();
function frame(now) {
  const t = now - start;
  animateBalls(t);
  evaluateField();
  effect.update();
  turn.rotation.y = THREE.MathUtils.degToRad((t / 30) % 360);
  turn.rotation.x = THREE.MathUtils.degToRad((t / 20) % 360);
  renderer.render(scene, camera);
  window.framesShown = (window.framesShown || 0) + 1;
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
