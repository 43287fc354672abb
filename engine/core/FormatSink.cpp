/*
 * Hands out one shared sink, built on the first call.
 */
#include "engine/core/FormatSink.h"

FormatSink& FormatSink::Global()
{
    static FormatSink sink;
    return sink;
}
