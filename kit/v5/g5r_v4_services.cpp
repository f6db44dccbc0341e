/*
 * Forwards calls through the function table in the process-wide state. Each call tests its own
 * pointer, so a table may be filled in part; an unset entry yields null or -1, and freeing does
 * nothing.
 */
#include "kit/v5/g5r_v4_services.h"

#include "kit/v5/g5r_v5_state.h"

void g5r_register_v4_services(const g5r_V4Services& services)
{
    // The whole table is replaced, so an entry left null drops the function registered before.
    g5r_v5_state().v4Services = services;
}

Pcatiav5r::Binary::V4Part* g5r_v4_services_part_get()
{
    const auto& services = g5r_v5_state().v4Services;
    return services.partGet ? services.partGet() : nullptr;
}

const g5r_Container* g5r_v4_services_part_directory()
{
    const auto& services = g5r_v5_state().v4Services;
    return services.partDirectory ? services.partDirectory() : nullptr;
}

void g5r_v4_services_free()
{
    const auto& services = g5r_v5_state().v4Services;
    if (services.freeAll) services.freeAll();
}

int g5r_v4_services_entity_of(const Kit_UUID& uuid)
{
    const auto& services = g5r_v5_state().v4Services;
    return services.entityOf ? services.entityOf(uuid) : -1;
}

int g5r_v4_services_read_annotation(std::int32_t key, g5r_V4Annotation& annotation)
{
    const auto& services = g5r_v5_state().v4Services;
    return services.readAnnotation ? services.readAnnotation(key, annotation) : -1;
}
