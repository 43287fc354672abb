#pragma once
// A model that draws nothing and notes each whole-mesh draw with the graphics state it met.

#include "engine/core/Color.h"
#include "engine/core/Matrix.h"
#include "engine/graphics/Graphics.h"
#include "world/mesh/Model.h"

#include <string>
#include <vector>

struct SpyDraw {
    std::string model;
    Matrix at;
    bool tint;
    Color tintColor;
    bool depthWrite;
    int cull;
};

class SpyModel : public Model {
public:
    SpyModel(Graphics* graphics, std::string name, std::vector<SpyDraw>* log)
        : Model(graphics), name(std::move(name)), log(log)
    {
    }
    void DrawMeshAt(const Matrix* matrix, MaterialList*) override
    {
        log->push_back({name, matrix ? *matrix : Matrix(), graphics->tint, graphics->tintColor, graphics->depthWrite,
                        graphics->cullSetting});
    }

    std::string name;
    std::vector<SpyDraw>* log;
};
