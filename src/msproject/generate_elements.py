#!/usr/bin/env python3
"""Writes the MSPDI element classes (one header and one binding table per class)
from the published MSPDI schema, so that every element of the schema is bound
in the schema's own order.

    python3 src/msproject/generate_elements.py path/to/mspdi_pj12.xsd src/msproject/elements
"""
import os
import sys
import xml.etree.ElementTree as ET

XS = '{http://www.w3.org/2001/XMLSchema}'

# Class names by element path; elements of the same shape under different
# parents share the first path's class.
CLASS_NAMES = {
    'Project': 'MSPProject',
    'Project/OutlineCodes': 'MSPOutlineCodes',
    'Project/OutlineCodes/OutlineCode': 'MSPOutlineCodeDefinition',
    'Project/OutlineCodes/OutlineCode/Values': 'MSPValues',
    'Project/OutlineCodes/OutlineCode/Values/Value': 'MSPValue',
    'Project/OutlineCodes/OutlineCode/Masks': 'MSPMasks',
    'Project/OutlineCodes/OutlineCode/Masks/Mask': 'MSPMask',
    'Project/WBSMasks': 'MSPWBSMask',
    'Project/WBSMasks/WBSMask': 'MSPWBSMasks',
    'Project/ExtendedAttributes': 'MSPExtendedAttributes',
    'Project/ExtendedAttributes/ExtendedAttribute': 'MSPExtendedAttributeDefinition',
    'Project/ExtendedAttributes/ExtendedAttribute/ValueList': 'MSPValueLists',
    'Project/ExtendedAttributes/ExtendedAttribute/ValueList/Value': 'MSPListValue',
    'Project/Calendars': 'MSPCalendars',
    'Project/Calendars/Calendar': 'MSPCalendar',
    'Project/Calendars/Calendar/WeekDays': 'MSPWeekDays',
    'Project/Calendars/Calendar/WeekDays/WeekDay': 'MSPWeekDay',
    'Project/Calendars/Calendar/WeekDays/WeekDay/TimePeriod': 'MSPTimePeriod',
    'Project/Calendars/Calendar/WeekDays/WeekDay/WorkingTimes': 'MSPWorkingTimes',
    'Project/Calendars/Calendar/WeekDays/WeekDay/WorkingTimes/WorkingTime': 'MSPWorkingTime',
    'Project/Calendars/Calendar/Exceptions': 'MSPExceptions',
    'Project/Calendars/Calendar/Exceptions/Exception': 'MSPException',
    'Project/Calendars/Calendar/WorkWeeks': 'MSPWorkWeeks',
    'Project/Calendars/Calendar/WorkWeeks/WorkWeek': 'MSPWorkWeek',
    'Project/Tasks': 'MSPTasks',
    'Project/Tasks/Task': 'MSPTask',
    'Project/Tasks/Task/PredecessorLink': 'MSPPredecessorLink',
    'Project/Tasks/Task/ExtendedAttribute': 'MSPExtendedAttribute',
    'Project/Tasks/Task/Baseline': 'MSPBaseline',
    'Project/Tasks/Task/Baseline/TimephasedData': 'MSPTimephasedData',
    'Project/Tasks/Task/OutlineCode': 'MSPOutlineCode',
    'Project/Resources': 'MSPResources',
    'Project/Resources/Resource': 'MSPResource',
    'Project/Resources/Resource/Baseline': 'MSPBaselineResource',
    'Project/Resources/Resource/AvailabilityPeriods': 'MSPAvailabilityPeriods',
    'Project/Resources/Resource/AvailabilityPeriods/AvailabilityPeriod': 'MSPAvailabilityPeriod',
    'Project/Resources/Resource/Rates': 'MSPRates',
    'Project/Resources/Resource/Rates/Rate': 'MSPRate',
    'Project/Assignments': 'MSPAssignments',
    'Project/Assignments/Assignment': 'MSPAssignment',
    'Project/Assignments/Assignment/Baseline': 'MSPBaselineAssignment',
}

# Where files differ from the schema: elements that Project 2010 and later
# write and the program uses, and texts the schema types as numbers that files
# fill with identifiers.
EXTRA_AFTER = {
    'Project/Tasks/Task': ('ID', [('Active', 'integer'), ('Manual', 'integer')]),
}
KIND_OVERRIDES = {
    'ValueGUID': 'text',
}
# Project writes a work week's days inside WeekDays, as calendars do, where
# the schema puts them right under WorkWeek.
WORK_WEEK = 'Project/Calendars/Calendar/WorkWeeks/WorkWeek'

INTEGER_TYPES = {'integer', 'int', 'long', 'short', 'byte', 'boolean', 'unsignedInt', 'nonNegativeInteger'}
DECIMAL_TYPES = {'decimal', 'float', 'double'}


def kind_of(base):
    base = (base or 'xsd:string').split(':')[-1]
    if base in INTEGER_TYPES:
        return 'integer'
    if base in DECIMAL_TYPES:
        return 'decimal'
    return 'text'


class Node:
    def __init__(self, name, path, repeated):
        self.name, self.path, self.repeated = name, path, repeated
        self.kind, self.children, self.cls = None, [], None
        # The schema's maxLength of a text, in characters; None when unbounded.
        self.max_length = None


def build(schema):
    named = {c.get('name'): c for c in schema.findall(XS + 'complexType')}

    def element_children(complex_type):
        found = []

        def walk(node, repeated):
            for child in node:
                if child.tag == XS + 'element':
                    found.append((child, repeated or child.get('maxOccurs', '1') != '1'))
                elif child.tag in (XS + 'sequence', XS + 'choice', XS + 'all'):
                    walk(child, repeated or child.get('maxOccurs', '1') != '1')
        walk(complex_type, False)
        return found

    def make(element, path, repeated):
        name = element.get('name')
        node = Node(name, path + [name], repeated)
        type_name = element.get('type')
        complex_type = element.find(XS + 'complexType')
        if type_name and not type_name.startswith('xsd:'):
            complex_type = named[type_name]
        if complex_type is None:
            base = type_name
            simple = element.find(XS + 'simpleType')
            restriction = simple.find(XS + 'restriction') if simple is not None else None
            if restriction is not None:
                base = restriction.get('base')
                max_length = restriction.find(XS + 'maxLength')
                if max_length is not None:
                    node.max_length = int(max_length.get('value'))
            node.kind = KIND_OVERRIDES.get(name, kind_of(base))
            return node
        node.kind = 'list' if repeated else 'nested'
        for child, child_repeated in element_children(complex_type):
            node.children.append(make(child, node.path, child_repeated))
        return node

    root = schema.find(XS + 'element[@name="Project"]')
    return make(root, [], False)


def adjust(node, by_path):
    key = '/'.join(node.path)
    by_path[key] = node
    if key in EXTRA_AFTER:
        after, extras = EXTRA_AFTER[key]
        at = next(i for i, c in enumerate(node.children) if c.name == after) + 1
        for name, kind in reversed(extras):
            extra = Node(name, node.path + [name], False)
            extra.kind = kind
            node.children.insert(at, extra)
    if key == WORK_WEEK:
        node.children = [c for c in node.children if c.name != 'WeekDay']
        week_days = Node('WeekDays', node.path + ['WeekDays'], False)
        week_days.kind = 'nested'
        week_days.cls = 'MSPWeekDays'
        node.children.append(week_days)
    for child in node.children:
        adjust(child, by_path)


def signature(node):
    return tuple((c.name, c.kind, c.max_length, signature(c) if c.children else None) for c in node.children)


def assign_classes(node, classes, by_signature):
    key = '/'.join(node.path)
    if node.kind in ('nested', 'list') and node.cls is None:
        sig = signature(node)
        if key in CLASS_NAMES:
            node.cls = CLASS_NAMES[key]
            by_signature.setdefault(sig, node.cls)
        elif sig in by_signature:
            node.cls = by_signature[sig]
        else:
            raise SystemExit('no class name for ' + key)
        if node.cls not in classes:
            classes[node.cls] = node
    for child in node.children:
        assign_classes(child, classes, by_signature)


HEADER = '// Generated from the MSPDI schema by generate_elements.py; change the generator, not this file.\n'


def write_class(out_dir, cls, node):
    includes = sorted({c.cls for c in node.children if c.cls})
    fields = []
    for child in node.children:
        member = 'p' + child.name
        if child.kind == 'text':
            fields.append(f'    std::optional<QString> {member};')
        elif child.kind == 'integer':
            fields.append(f'    std::optional<qint64> {member};')
        elif child.kind == 'decimal':
            fields.append(f'    std::optional<double> {member};')
        elif child.kind == 'nested':
            fields.append(f'    std::optional<{child.cls}> {member};')
        else:
            fields.append(f'    std::vector<{child.cls}> {member};')
    lines = [HEADER, '#pragma once\n', '#include "MSPForeignElement.h"']
    lines += [f'#include "{name}.h"' for name in includes]
    lines += ['', '#include <QString>', '', '#include <optional>', '#include <vector>', '',
              'template <class T>', 'class MSPElementClass;', '',
              f'// The element {node.name}: one optional property per child element, in the schema\'s order.',
              f'struct {cls} {{']
    if cls == 'MSPProject':
        lines.append('    std::optional<QString> xmlns;')
    lines += fields
    lines += ['    // Child elements that no property takes, kept as they stood.',
              '    std::vector<MSPForeignElement> foreign;', '',
              f'    static const MSPElementClass<{cls}>& elementClass();',
              f'    bool operator==(const {cls}&) const = default;', '};', '']
    with open(os.path.join(out_dir, cls + '.h'), 'w') as f:
        f.write('\n'.join(lines))
    binds = []
    for child in node.children:
        function = {'text': 'text', 'integer': 'integer', 'decimal': 'decimal', 'nested': 'nested',
                    'list': 'list'}[child.kind]
        limit = f', {child.max_length}' if child.kind == 'text' and child.max_length else ''
        binds.append(f'        MSPBind::{function}<&E::p{child.name}{limit}>("{child.name}"),')
    source = [HEADER, f'#include "{cls}.h"', '', '#include "MSPElementMapper.h"', '',
              f'const MSPElementClass<{cls}>& {cls}::elementClass()', '{', f'    using E = {cls};',
              f'    static const MSPElementClass<E> bindings("{node.name}", {{'] + binds + [
              '    });', '    return bindings;', '}', '']
    with open(os.path.join(out_dir, cls + '.cpp'), 'w') as f:
        f.write('\n'.join(source))


def main():
    schema = ET.parse(sys.argv[1]).getroot()
    out_dir = sys.argv[2]
    root = build(schema)
    by_path = {}
    adjust(root, by_path)
    classes = {}
    assign_classes(root, classes, {})
    os.makedirs(out_dir, exist_ok=True)
    for cls, node in classes.items():
        write_class(out_dir, cls, node)
    print('\n'.join(sorted(classes)))


main()
