# Open CASCADE for the kernel bridge and the host stand-in. Debian's 7.6.3
# dev packages lack NCollection_AliasedArray.hxx, which BRep_Tool.hxx,
# BRep_Builder.hxx and Poly_Triangulation.hxx include; scripts/setup.sh puts
# it, taken from Debian's source package of the same version, in
# build/occt-include. That folder comes before OCCT's own on the include path.
find_package(OpenCASCADE REQUIRED CONFIG)

set(RIVU_OCCT_EXTRA_INCLUDE ${PROJECT_SOURCE_DIR}/build/occt-include)
if(NOT EXISTS ${RIVU_OCCT_EXTRA_INCLUDE}/NCollection_AliasedArray.hxx)
  message(FATAL_ERROR "${RIVU_OCCT_EXTRA_INCLUDE}/NCollection_AliasedArray.hxx is missing: "
                      "run scripts/setup.sh first")
endif()

add_library(rivu_occt INTERFACE)
target_include_directories(rivu_occt SYSTEM BEFORE INTERFACE ${RIVU_OCCT_EXTRA_INCLUDE}
                           ${OpenCASCADE_INCLUDE_DIR})
target_link_libraries(rivu_occt INTERFACE TKernel TKMath TKG2d TKG3d TKGeomBase TKBRep TKGeomAlgo
                      TKTopAlgo TKPrim TKBO TKShHealing TKMesh)
