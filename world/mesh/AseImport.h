#pragma once

class Mesh;

// Imports name + ".ase" into the mesh: materials, one part per geometry object, the file's
// z-up right-handed coordinates turned into y-up left-handed ones. With optimise the parts are
// then stripped and packed. False when the file cannot be opened.
bool ImportAse(const char* name, Mesh* mesh, bool optimise);
