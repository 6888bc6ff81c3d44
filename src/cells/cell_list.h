#pragma once

// Helpers that turn one list of cells into the properties, getters and members of a cells
// class. A list is a macro taking X and calling X(Type, name, field) once per cell: the
// cell `name` holds a Type and mirrors `field` of its record.

#define TAVRIX_CELL_PROPERTY(Type, name, field) Q_PROPERTY(StateCell *name READ name CONSTANT)
#define TAVRIX_CELL_GETTER(Type, name, field)                                                      \
    ValueCell<Type> *name() const                                                                  \
    {                                                                                              \
        return m_##name;                                                                           \
    }
#define TAVRIX_CELL_MEMBER(Type, name, field) ValueCell<Type> *m_##name = nullptr;
