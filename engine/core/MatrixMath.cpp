/*
 * Supplies the matrix, plane and screen-projection arithmetic as free functions that keep no state
 * between calls. Builders start from the identity or write all 16 elements, and results that
 * depend on an input array are gathered in a local one before being copied out. Lengths are tested
 * before anything is normalised, and the inverse and the line intersection check that their
 * results are finite. Projection chains world, view and projection into one matrix and divides by
 * w; unprojection runs the same chain through its inverse.
 */
#include "engine/core/MatrixMath.h"

#include <cmath>
#include <cstring>

namespace {

// Below this a cross product or axis is treated as zero: normalising it would overflow.
constexpr float kDegenerateLengthSquared = 1e-24f;

const float kIdentity[16] = {
    1.0f, 0.0f, 0.0f, 0.0f,
    0.0f, 1.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 1.0f, 0.0f,
    0.0f, 0.0f, 0.0f, 1.0f,
};

float LengthSquared(const Vector& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

// Does no length test itself: callers first make sure that the vector is longer than the
// degenerate limit.
Vector Unit(const Vector& v)
{
    Vector result = v;
    result.Normalize();
    return result;
}

const float* OrIdentity(const float* m)
{
    return m ? m : kIdentity;
}

} // namespace

float Vec3Dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector Vec3Cross(const Vector& a, const Vector& b)
{
    return Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

Vector Vec3TransformCoord(const Vector& v, const float* m)
{
    float x = v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12];
    float y = v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13];
    float z = v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14];
    float w = v.x * m[3] + v.y * m[7] + v.z * m[11] + m[15];
    // With w = 0 there is no finite point to divide down to, so the undivided sums are returned.
    if (w == 0.0f) {
        return Vector(x, y, z);
    }
    return Vector(x / w, y / w, z / w);
}

Vector Vec3TransformNormal(const Vector& v, const float* m)
{
    return Vector(v.x * m[0] + v.y * m[4] + v.z * m[8],
                  v.x * m[1] + v.y * m[5] + v.z * m[9],
                  v.x * m[2] + v.y * m[6] + v.z * m[10]);
}

void MatrixIdentity(float* out)
{
    std::memcpy(out, kIdentity, sizeof kIdentity);
}

void MatrixMultiply(float* out, const float* a, const float* b)
{
    // Each element needs a whole row of a and a whole column of b, so writing straight to out
    // would spoil later sums when out is a or b, as in Matrix::Append.
    float result[16];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            result[row * 4 + column] = MatrixProductElement(a, b, row, column);
    }
    std::memcpy(out, result, sizeof result);
}

void MatrixTranslation(float* out, float x, float y, float z)
{
    MatrixIdentity(out);
    // Row vectors pick up the fourth row through their w of 1, so the offset belongs in elements
    // 12 to 14.
    out[12] = x;
    out[13] = y;
    out[14] = z;
}

void MatrixScaling(float* out, float x, float y, float z)
{
    MatrixIdentity(out);
    out[0] = x;
    out[5] = y;
    out[10] = z;
}

void MatrixRotationX(float* out, float radians)
{
    float c = std::cos(radians);
    float s = std::sin(radians);
    MatrixIdentity(out);
    // A positive angle turns +y toward +z: at 90 degrees (0, 1, 0) becomes (0, 0, 1).
    out[5] = c;
    out[6] = s;
    out[9] = -s;
    out[10] = c;
}

void MatrixRotationY(float* out, float radians)
{
    float c = std::cos(radians);
    float s = std::sin(radians);
    MatrixIdentity(out);
    // A positive angle turns +z toward +x, so the sine signs sit the other way round from the X
    // and Z rotations.
    out[0] = c;
    out[2] = -s;
    out[8] = s;
    out[10] = c;
}

void MatrixRotationZ(float* out, float radians)
{
    float c = std::cos(radians);
    float s = std::sin(radians);
    MatrixIdentity(out);
    // A positive angle turns +x toward +y.
    out[0] = c;
    out[1] = s;
    out[4] = -s;
    out[5] = c;
}

void MatrixRotationAxis(float* out, const Vector& axis, float radians)
{
    MatrixIdentity(out);
    // Written as a negated comparison so that a NaN length also leaves the identity in place.
    if (!(LengthSquared(axis) > kDegenerateLengthSquared)) {
        return;
    }
    Vector n = Unit(axis);
    float c = std::cos(radians);
    float s = std::sin(radians);
    // Rodrigues' rotation formula laid out for row vectors; for the axis (1, 0, 0) it reduces to
    // the matrix of MatrixRotationX.
    float t = 1.0f - c;
    out[0] = t * n.x * n.x + c;
    out[1] = t * n.x * n.y + s * n.z;
    out[2] = t * n.x * n.z - s * n.y;
    out[4] = t * n.x * n.y - s * n.z;
    out[5] = t * n.y * n.y + c;
    out[6] = t * n.y * n.z + s * n.x;
    out[8] = t * n.x * n.z + s * n.y;
    out[9] = t * n.y * n.z - s * n.x;
    out[10] = t * n.z * n.z + c;
}

void MatrixLookAtLH(float* out, const Vector& eye, const Vector& at, const Vector& up)
{
    Vector forward = at - eye;
    if (!(LengthSquared(forward) > kDegenerateLengthSquared)) {
        forward = Vector(0.0f, 0.0f, 1.0f);
    }
    Vector zAxis = Unit(forward);

    // Looking straight along up leaves no sideways axis: fall back to +z, then +x.
    const Vector candidates[] = {up, Vector(0.0f, 0.0f, 1.0f), Vector(1.0f, 0.0f, 0.0f)};
    // A unit zAxis cannot be parallel to both +z and +x, so the loop ends with a usable side.
    // Looking along +y with up = +y, the first cross product is zero and +z gives side (-1, 0, 0),
    // which makes yAxis (0, 0, 1).
    Vector side;
    for (const Vector& candidate : candidates) {
        side = Vec3Cross(candidate, zAxis);
        if (LengthSquared(side) > kDegenerateLengthSquared) {
            break;
        }
    }
    Vector xAxis = Unit(side);
    // Both factors are unit length and perpendicular, so this product needs no normalising.
    Vector yAxis = Vec3Cross(zAxis, xAxis);

    // The axes go into the columns, which is the transpose and therefore the inverse of the
    // camera's own rotation: a world point is measured along each axis.
    out[0] = xAxis.x;
    out[1] = yAxis.x;
    out[2] = zAxis.x;
    out[3] = 0.0f;
    out[4] = xAxis.y;
    out[5] = yAxis.y;
    out[6] = zAxis.y;
    out[7] = 0.0f;
    out[8] = xAxis.z;
    out[9] = yAxis.z;
    out[10] = zAxis.z;
    out[11] = 0.0f;
    // Moves the eye to the origin, expressed in the rotated axes because translation acts after
    // rotation here.
    out[12] = -Vec3Dot(xAxis, eye);
    out[13] = -Vec3Dot(yAxis, eye);
    out[14] = -Vec3Dot(zAxis, eye);
    out[15] = 1.0f;
}

namespace {

// Cofactors of the 4x4, row by row; cofactor[i] belongs to element i.
void Cofactors(float* cofactor, const float* m)
{
    // 2x2 minors of the lower two rows and of the upper two rows.
    float s0 = m[0] * m[5] - m[4] * m[1];
    float s1 = m[0] * m[6] - m[4] * m[2];
    float s2 = m[0] * m[7] - m[4] * m[3];
    float s3 = m[1] * m[6] - m[5] * m[2];
    float s4 = m[1] * m[7] - m[5] * m[3];
    float s5 = m[2] * m[7] - m[6] * m[3];
    float c5 = m[10] * m[15] - m[14] * m[11];
    float c4 = m[9] * m[15] - m[13] * m[11];
    float c3 = m[9] * m[14] - m[13] * m[10];
    float c2 = m[8] * m[15] - m[12] * m[11];
    float c1 = m[8] * m[14] - m[12] * m[10];
    float c0 = m[8] * m[13] - m[12] * m[9];

    // The s and c minors run over the column pairs 01, 02, 03, 12, 13, 23. Elements of the upper
    // two rows combine the other upper row with the c minors, those of the lower two rows the
    // other lower row with the s minors.
    cofactor[0] = m[5] * c5 - m[6] * c4 + m[7] * c3;
    cofactor[1] = -(m[4] * c5 - m[6] * c2 + m[7] * c1);
    cofactor[2] = m[4] * c4 - m[5] * c2 + m[7] * c0;
    cofactor[3] = -(m[4] * c3 - m[5] * c1 + m[6] * c0);
    cofactor[4] = -(m[1] * c5 - m[2] * c4 + m[3] * c3);
    cofactor[5] = m[0] * c5 - m[2] * c2 + m[3] * c1;
    cofactor[6] = -(m[0] * c4 - m[1] * c2 + m[3] * c0);
    cofactor[7] = m[0] * c3 - m[1] * c1 + m[2] * c0;
    cofactor[8] = m[13] * s5 - m[14] * s4 + m[15] * s3;
    cofactor[9] = -(m[12] * s5 - m[14] * s2 + m[15] * s1);
    cofactor[10] = m[12] * s4 - m[13] * s2 + m[15] * s0;
    cofactor[11] = -(m[12] * s3 - m[13] * s1 + m[14] * s0);
    cofactor[12] = -(m[9] * s5 - m[10] * s4 + m[11] * s3);
    cofactor[13] = m[8] * s5 - m[10] * s2 + m[11] * s1;
    cofactor[14] = -(m[8] * s4 - m[9] * s2 + m[11] * s0);
    cofactor[15] = m[8] * s3 - m[9] * s1 + m[10] * s0;
}

} // namespace

float MatrixDeterminant(const float* m)
{
    float cofactor[16];
    Cofactors(cofactor, m);
    // Expansion along the first row, the same sum that MatrixInverse divides by.
    return m[0] * cofactor[0] + m[1] * cofactor[1] + m[2] * cofactor[2] + m[3] * cofactor[3];
}

bool MatrixInverse(float* out, const float* m)
{
    float cofactor[16];
    Cofactors(cofactor, m);
    float determinant = m[0] * cofactor[0] + m[1] * cofactor[1] + m[2] * cofactor[2] + m[3] * cofactor[3];
    // Only an exact zero is refused here; a merely small determinant goes on and is judged by its
    // results.
    if (determinant == 0.0f || !std::isfinite(determinant)) {
        MatrixIdentity(out);
        return false;
    }
    float inverseDeterminant = 1.0f / determinant;
    float result[16];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // The inverse is the transposed cofactor matrix over the determinant.
            result[row * 4 + column] = cofactor[column * 4 + row] * inverseDeterminant;
        }
    }
    // A tiny determinant can still overflow: 1e-40 has the reciprocal 1e40, beyond the float
    // range. Checking before the copy means out receives either a finite inverse or the identity.
    for (float value : result) {
        if (!std::isfinite(value)) {
            MatrixIdentity(out);
            return false;
        }
    }
    std::memcpy(out, result, sizeof result);
    return true;
}

void MatrixShadow(float* out, float lightX, float lightY, float lightZ, float lightW, const Plane& plane)
{
    Plane p = PlaneNormalize(plane);
    const float planeValues[4] = {p.a, p.b, p.c, p.d};
    const float light[4] = {lightX, lightY, lightZ, lightW};
    // For the plane y = 0 and the directional light (1, 1, 0, 0) dot is 1, and the point (0, 2, 0)
    // goes to (0, 2, 0) - 2 x (1, 1, 0) = (-2, 0, 0).
    float dot = p.a * lightX + p.b * lightY + p.c * lightZ + p.d * lightW;
    // Each point q goes to (plane . light) q - (plane . q) light, which lies on the plane and on
    // the line from the light through q.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float value = -planeValues[row] * light[column];
            if (row == column) {
                value += dot;
            }
            out[row * 4 + column] = value;
        }
    }
}

Plane PlaneNormalize(const Plane& plane)
{
    float lengthSquared = plane.a * plane.a + plane.b * plane.b + plane.c * plane.c;
    if (!(lengthSquared > kDegenerateLengthSquared)) {
        return Plane();
    }
    // Scaling d along with the normal keeps the same set of points: (0, 2, 0, -4) becomes (0, 1,
    // 0, -2), still y = 2.
    float factor = 1.0f / std::sqrt(lengthSquared);
    return Plane{plane.a * factor, plane.b * factor, plane.c * factor, plane.d * factor};
}

Plane PlaneFromPoints(const Vector& p1, const Vector& p2, const Vector& p3)
{
    Vector normal = Vec3Cross(p2 - p1, p3 - p1);
    if (!(LengthSquared(normal) > kDegenerateLengthSquared)) {
        return Plane();
    }
    normal.Normalize();
    // This d makes PlaneDotCoord zero at p1. Swapping p2 and p3 flips the normal and with it the
    // sign of d.
    return Plane{normal.x, normal.y, normal.z, -Vec3Dot(normal, p1)};
}

float PlaneDotCoord(const Plane& plane, const Vector& v)
{
    // With a unit normal this is the signed distance, positive on the side the normal points to.
    return plane.a * v.x + plane.b * v.y + plane.c * v.z + plane.d;
}

bool PlaneIntersectLine(Vector& out, const Plane& plane, const Vector& p1, const Vector& p2)
{
    Vector normal(plane.a, plane.b, plane.c);
    Vector direction = p2 - p1;
    float along = Vec3Dot(normal, direction);
    if (along != 0.0f) {
        // t is counted backwards from p1, hence the subtraction below. For y = 0, p1 = (0, 3, 0)
        // and p2 = (0, 1, 0), along is -2, t is -1.5 and the hit is (0, 0, 0): it may lie outside
        // the stretch between the points.
        float t = (plane.d + Vec3Dot(normal, p1)) / along;
        Vector hit = p1 - direction * t;
        if (std::isfinite(hit.x) && std::isfinite(hit.y) && std::isfinite(hit.z)) {
            out = hit;
            return true;
        }
    }
    out = p1;
    return false;
}

namespace {

// world x view x projection, nulls counting as the identity.
void Combined(float* out, const float* projection, const float* view, const float* world)
{
    // World goes on the left because the leftmost matrix acts first on a row vector.
    MatrixMultiply(out, OrIdentity(world), OrIdentity(view));
    MatrixMultiply(out, out, OrIdentity(projection));
}

} // namespace

Vector Vec3Project(const Vector& v, const ScreenViewport& viewport, const float* projection,
                   const float* view, const float* world)
{
    float m[16];
    Combined(m, projection, view, world);
    Vector clip = Vec3TransformCoord(v, m);
    // Clip x and y run from -1 to 1, and y is flipped because screen rows count downward: on an
    // 800 wide viewport at x = 0, clip x 0 lands on 400, and clip y 1 on the top edge.
    return Vector(viewport.x + (1.0f + clip.x) * viewport.width / 2.0f,
                  viewport.y + (1.0f - clip.y) * viewport.height / 2.0f,
                  viewport.minZ + clip.z * (viewport.maxZ - viewport.minZ));
}

Vector Vec3Unproject(const Vector& v, const ScreenViewport& viewport, const float* projection,
                     const float* view, const float* world)
{
    float m[16];
    Combined(m, projection, view, world);
    // The return value can be ignored: on failure m already holds the identity.
    MatrixInverse(m, m);
    float depthRange = viewport.maxZ - viewport.minZ;
    // Undoes the mapping of Vec3Project, with each divisor tested first; pixel 400 of 800 gives
    // clip x 0 again.
    Vector clip(viewport.width != 0.0f ? (v.x - viewport.x) * 2.0f / viewport.width - 1.0f : 0.0f,
                viewport.height != 0.0f ? 1.0f - (v.y - viewport.y) * 2.0f / viewport.height : 0.0f,
                depthRange != 0.0f ? (v.z - viewport.minZ) / depthRange : 0.0f);
    // The division by w in this call also undoes the perspective division.
    return Vec3TransformCoord(clip, m);
}
