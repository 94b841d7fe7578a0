// Sections and groups: the designer's short section names, the settings of a
// "Section" block and the grouping level of a "Group" block. Both blocks are
// applied as soon as they are read, before any control of the file exists.
#pragma once

#include "converter/core/ConversionContext.h"
#include "designer/ReportDesigner.h"

namespace velmora {

// A layout's section name (ignoring case) -> the designer's short name, as
// access/Sections.h pairs them: ReportDetail D, ReportHeader RH, ReportFooter
// RF, PageHeader PH, PageFooter PF, GroupLevelHeader1 GH, GroupLevelFooter1
// GF, GroupLevelHeader2..5 GH2..GH5, GroupLevelFooter2..5 GF2..GF5. Any
// other name comes back unchanged.
Text MapSectionName(const Text& name);

// Sets ctx.currentSection to MapSectionName(blockName) first and always,
// then, each on its own and without log lines, the section's suppression
// (Visible), height, background colour, keep-together and ForceNewPage
// ("Before", "After", "Both"). A section the report lacks takes no setting.
void ProcessCrSection(ConversionContext& ctx, const Text& blockName,
                      const PropertySet& properties, designer::DesignerReport* report);

// Adds a group on Field (a field name or an "=" expression) at the level of
// the block name's last digit (0 when it ends in none), descending when
// Order is "Descending". GroupHeader = 0 (GroupFooter = 0) suppresses the
// group's header (footer) and makes it 0 twips high; KeepTogether (1, 2)
// becomes its header's groupKeepTogether. A formula field is also placed, suppressed, in the
// report header so the designer evaluates it. When that fails, one error
// line is logged and, when the field text names a braced field
// ("{Table.Field}"), the group is made on that database field instead.
void CreateCrGroup(ConversionContext& ctx, const Text& blockName, const PropertySet& properties,
                   designer::DesignerReport* report);

// Adds a sort field on Field (as CreateCrGroup finds it), descending when
// Order is "Descending", that sorts ahead of group number BeforeGroup (from
// 1, a group already added) and every later group: a sort-only level that
// stands before grouping levels. A failure (the field not found, no such
// group) logs one error line and adds nothing.
void CreateCrSort(ConversionContext& ctx, const Text& blockName, const PropertySet& properties,
                  designer::DesignerReport* report);

}  // namespace velmora
