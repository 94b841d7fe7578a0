# Compile tests of the layers: for each library, a header it may include (the
# test compiles) and headers of layers above or beside it that it must not
# see (the test passes only when the compiler stops at that include because
# the header is not found). Each test compiles a one-line source with exactly
# the include folders, definitions and options the library's own sources are
# compiled with (its INCLUDE_DIRECTORIES, COMPILE_DEFINITIONS and
# COMPILE_OPTIONS, which carry what every library it links publishes), so a
# library that starts linking a higher layer, or a target that publishes more
# than its own folder, turns a test red. See docs/architecture.md.

set(VELMORA_LAYER_PROBES ${CMAKE_BINARY_DIR}/layer-probes)

# velmora_layer_check(<target> MAY <header> MAY_NOT <header>...)
# Adds the test layer:<target>:may:<header> and one test
# layer:<target>:may-not:<header> per forbidden header.
function(velmora_layer_check target)
  cmake_parse_arguments(C "" "MAY" "MAY_NOT" ${ARGN})
  if(NOT TARGET ${target})
    return()
  endif()
  set(flags ${VELMORA_LAYER_PROBES}/${target}.flags)
  # (Empty entries dropped: they would make a lone "-D".)
  set(includes "$<FILTER:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,INCLUDE,.>")
  set(definitions "$<FILTER:$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>,INCLUDE,.>")
  set(options "$<FILTER:$<TARGET_PROPERTY:${target},COMPILE_OPTIONS>,INCLUDE,.>")
  # One argument a line, as the compiler reads a response file.
  file(GENERATE OUTPUT ${flags} CONTENT
"-std=c++${CMAKE_CXX_STANDARD}
$<$<BOOL:$<TARGET_PROPERTY:${target},POSITION_INDEPENDENT_CODE>>:-fPIC>
$<$<BOOL:${includes}>:-I$<JOIN:${includes},\n-I>>
$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},\n-D>>
$<JOIN:${options},\n>
")
  set(cases "may|${C_MAY}")
  foreach(header IN LISTS C_MAY_NOT)
    list(APPEND cases "may-not|${header}")
  endforeach()
  foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 verdict)
    list(GET fields 1 header)
    string(MAKE_C_IDENTIFIER "${target}_${verdict}_${header}" id)
    set(source ${VELMORA_LAYER_PROBES}/${id}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
    set(name "layer:${target}:${verdict}:${header}")
    add_test(NAME ${name}
      COMMAND ${CMAKE_CXX_COMPILER} @${flags} -fsyntax-only ${source})
    if(verdict STREQUAL "may-not")
      string(REPLACE "." "\\." pattern "${header}")
      # GCC: "<header>: No such file or directory"; clang: "'<header>' file not found".
      set_tests_properties(${name} PROPERTIES
        PASS_REGULAR_EXPRESSION "${pattern}: No such file or directory;'${pattern}' file not found")
    endif()
  endforeach()
endfunction()

# The table: each library, one header it may include, and headers of the
# layers it must not see.
velmora_layer_check(velmora_base MAY base/Text.h
  MAY_NOT designer/ReportDesigner.h converter/core/ConversionContext.h)
velmora_layer_check(velmora_access MAY base/Text.h
  MAY_NOT designer/ReportDesigner.h converter/core/ConversionContext.h importer/ReportImport.h)
velmora_layer_check(velmora_sqlgate MAY base/Text.h
  MAY_NOT designer/ReportDesigner.h engine/odbc/OdbcQuery.h converter/core/ConversionContext.h)
velmora_layer_check(velmora_odbc MAY base/Text.h
  MAY_NOT designer/ReportDesigner.h engine/ReportProgram.h converter/core/ConversionContext.h)
velmora_layer_check(velmora_designer MAY base/KeyedList.h
  MAY_NOT designer/inhouse/Report.h designer/inhouse/Application.h
          converter/core/ConversionContext.h testing/DesignerDouble.h)
velmora_layer_check(velmora_designer_inhouse MAY designer/ReportDesigner.h
  MAY_NOT engine/ReportProgram.h converter/core/ConversionContext.h)
velmora_layer_check(velmora_core MAY designer/ReportDesigner.h
  MAY_NOT designer/inhouse/Report.h converter/lookup/FieldLookup.h
          converter/platform/UiMode.h converter/driver/Velmoramain.h
          testing/RecordingPlatform.h)
velmora_layer_check(velmora_lookup MAY converter/core/ConversionContext.h
  MAY_NOT converter/builder/ControlCreators.h converter/report/ReportCreation.h
          designer/inhouse/Report.h)
velmora_layer_check(velmora_builder MAY access/ControlKinds.h
  MAY_NOT converter/report/ReportCreation.h converter/driver/Velmoramain.h
          converter/handlers/StandardHandlers.h designer/inhouse/Report.h importer/ReportImport.h)
velmora_layer_check(velmora_report MAY converter/lookup/FormulaTranslation.h
  MAY_NOT converter/builder/ControlCreators.h converter/builder/RegisterBuilder.h
          converter/driver/Velmoramain.h designer/inhouse/Report.h)
velmora_layer_check(velmora_platform MAY converter/core/PlatformServices.h
  MAY_NOT converter/platform/qt/QtPlatform.h converter/driver/Velmoramain.h
          converter/report/ReportCreation.h)
velmora_layer_check(velmora_driver MAY access/LayoutTextReader.h
  MAY_NOT converter/report/ReportCreation.h converter/builder/RegisterBuilder.h
          converter/handlers/StandardHandlers.h designer/inhouse/Application.h
          converter/platform/qt/QtPlatform.h importer/ReportImport.h)
velmora_layer_check(velmora_standard_handlers MAY converter/builder/RegisterBuilder.h
  MAY_NOT converter/driver/Velmoramain.h designer/inhouse/Application.h)
velmora_layer_check(velmora_rpt MAY designer/DesignerFont.h
  MAY_NOT designer/inhouse/Report.h engine/ReportRun.h converter/core/ConversionContext.h)
velmora_layer_check(velmora_engine MAY rpt/ReportModel.h
  MAY_NOT pages/Paginator.h render/RenderOutput.h
          converter/core/ConversionContext.h)
velmora_layer_check(velmora_layout MAY engine/ReportRun.h
  MAY_NOT QPainter QString pages/qt/DisplayListPainter.h render/RenderOutput.h designer/inhouse/Report.h
          converter/core/ConversionContext.h)
velmora_layer_check(velmora_pages MAY pages/DisplayList.h
  MAY_NOT render/RenderOutput.h designer/inhouse/Report.h converter/core/ConversionContext.h)
velmora_layer_check(velmora_importer MAY access/LayoutTextWriter.h
  MAY_NOT designer/ReportDesigner.h converter/core/ConversionContext.h
          engine/ReportProgram.h converter/driver/ConvertLytReports.h
          converter/builder/SectionsAndGroups.h)
