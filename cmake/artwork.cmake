# The target `artwork` renders the emblem: as VELQOR_EMBLEM, in the largest size that the interface shows, and as
# VELQOR_ICON, in the sizes that Windows asks for.
set(VELQOR_EMBLEM ${PROJECT_BINARY_DIR}/artwork/emblem-256.png)
set(VELQOR_ICON ${PROJECT_BINARY_DIR}/artwork/emblem.ico)

block()
  set(drawing ${PROJECT_SOURCE_DIR}/assets/emblem.svg)
  set(packer ${PROJECT_SOURCE_DIR}/tools/make-icon)
  foreach(size 16 20 24 32 48 64 256)
    set(picture ${PROJECT_BINARY_DIR}/artwork/emblem-${size}.png)
    add_custom_command(OUTPUT ${picture} DEPENDS ${drawing}
                       COMMAND rsvg-convert --width ${size} --height ${size} --output ${picture} ${drawing})
    list(APPEND pictures ${picture})
  endforeach()
  add_custom_command(OUTPUT ${VELQOR_ICON} DEPENDS ${packer} ${pictures} COMMAND ${packer} ${VELQOR_ICON} ${pictures})
endblock()

add_custom_target(artwork DEPENDS ${VELQOR_ICON})

# velqor_add_icon(<program>)
#
# Gives a test program the launcher's icon, so that it can serve as a real executable that has one.
function(velqor_add_icon program)
  if(WIN32)
    set(resources ${CMAKE_CURRENT_BINARY_DIR}/generated/${program}_icon.rc)
    file(CONFIGURE OUTPUT ${resources} CONTENT "1 ICON \"${VELQOR_ICON}\"\n")
    set_source_files_properties(${resources} PROPERTIES OBJECT_DEPENDS ${VELQOR_ICON})
    target_sources(${program} PRIVATE ${resources})
    add_dependencies(${program} artwork)
  endif()
endfunction()
