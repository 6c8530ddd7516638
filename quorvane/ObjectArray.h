#ifndef QV_OBJECT_ARRAY_H
#define QV_OBJECT_ARRAY_H

#include <quorvane/EngineConstants.h>

namespace qv {

class Object;

/// A fixed-capacity list of object pointers, held and copied by value, so
/// the world never allocates per frame.
class ObjectArray {
public:
    ObjectArray() = default;

    /// Silently ignored when full.
    void add(Object* object);
    /// Removes the first entry equal to object; 0, or -1 when absent.
    int remove(Object* object);
    /// True when the object is in the array.
    bool contains(const Object* object) const;
    /// Where the object is in the array; -1 when absent.
    int indexOf(const Object* object) const;

    /// How many objects it holds, whether it is full or empty, and emptying it.
    ///@{
    int getCount() const { return count; }
    bool isFull() const { return count == OBJECT_CAPACITY; }
    bool isEmpty() const { return count == 0; }
    void clear() { count = 0; }
    ///@}

    /// The object at that index.
    Object* operator[](int index) const { return objects[index]; }

private:
    int count = 0;
    Object* objects[OBJECT_CAPACITY] = {};
};

}  // namespace qv

#endif
