// The field and the polygoniser written the plain way, formula by formula, point by point and
// corner by corner, to pin the program's own faster versions to the same output.
#pragma once

#include "metaballs.h"

#include <vector>

struct PlainCall
{
    bool vertex;  // glVertex3fv, or glColor3f
    float args[3];
};

// The field value of lattice point (i, j, k) for the current balls.
float PlainFieldValue(int i, int j, int k);
// The GL calls of one cell, from the lattice's current values.
void PlainPolygoniseCell(int i, int j, int k, std::vector<PlainCall>& calls);
