#pragma once

// A 4x4 transform for row vectors (a point p becomes p x M), left-handed, angles in degrees.
// Every operation except Identity, Multiply and MultiplyRaw composes its transform after the one
// held so far (this = this x M), so callers list operations in the order they act on points.
class Matrix {
public:
    // Row by row: element (row r, column c), both counted from 1, is m[(r - 1) * 4 + (c - 1)].
    // The layout is the one the render device takes directly.
    float m[16];

    Matrix();
    virtual ~Matrix() = default;

    Matrix(const Matrix&) = default;
    Matrix& operator=(const Matrix&) = default;

    virtual void Identity();
    virtual void Translate(float x, float y, float z);
    // this = other x this: the other transform acts first.
    virtual void Multiply(const Matrix& other);
    // this = values x this, values being 16 floats in the same layout.
    virtual void MultiplyRaw(const float* values);
    virtual void ScaleUniform(float s);
    virtual void Scale(float x, float y, float z);
    // Turns the local z axis onto the unit vector of (-dx, -dy, -dz), up kept as near +y as it can be.
    virtual void FaceDirection(float dx, float dy, float dz);
    virtual void RotateY(float degrees);
    virtual void RotateX(float degrees);
    virtual void RotateZ(float degrees);
    // Projects onto the plane y = 0 from a point light at (0, -1, 0).
    virtual void Flatten();

    float& At(int row, int column) { return m[(row - 1) * 4 + (column - 1)]; }
    float At(int row, int column) const { return m[(row - 1) * 4 + (column - 1)]; }

    float* Data() { return m; }
    const float* Data() const { return m; }

protected:
    // this = this x other
    void Append(const float* other);
};
