#pragma once

#include "engine/core/Vector.h"

class Affector;
class MeshCollision;

enum ContactKind { ContactNone = 0, ContactImpact = 1, ContactTouch = 2, ContactSlide = 3, ContactAirborne = 5 };
enum ContactFeature { FeatureNone = 0, FeatureFace = 1, FeatureEdge = 2, FeatureVertex = 3, FeatureBall = 4 };

// One thing that happened to a body in a step. Once recorded, point, sphere point and the three
// velocity fields have been multiplied by the body's radii; the velocities therefore come out
// radius times larger than the body's own velocity (callers' thresholds are set for that).
struct Contact {
    int kind = ContactNone;
    int feature = FeatureNone;
    float distance = 0.0f; // along the sweep in scaled units; negative when embedded
    void* other = nullptr; // the MeshPart touched, or the other ball
    MeshCollision* mesh = nullptr; // leaf node touched; null for balls
    Vector point;
    Vector normal; // unit, pointing toward this body
    float directness = 0.0f;
    Vector velocityAtImpact;
    Vector velocityAfter;
    Vector velocity; // Airborne records only
    float airborneTime = 0.0f;
    Vector spherePoint;
    Affector* affector = nullptr;
};
