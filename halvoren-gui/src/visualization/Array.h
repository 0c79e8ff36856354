#ifndef HALVOREN_ARRAY_H
#define HALVOREN_ARRAY_H

// A fixed-size array whose copies share their elements through a reference count, so a
// display and the computation that built it hand columns around without copying them.
//
// There is no copy on write: an array is filled completely before it is stored in a
// result and never written afterwards. The count is a plain integer: copies of one array
// cross threads only inside a Qt implicitly shared container (the list of sub-displays),
// whose atomic count decides which single thread releases the elements.
template<typename T>
class Array
{
public:
    // An empty array has nothing to share, so it holds no count: a display's thousands of
    // columns without sample dots cost no allocation each.
    Array() : m_refCounter(nullptr), m_data(nullptr), m_size(0) {}

    // Elements of class type are default-constructed; doubles and floats are left
    // uninitialised, and every user writes them before reading.
    explicit Array(int n) : m_refCounter(new int(1)), m_data(n > 0 ? new T[n] : nullptr), m_size(n > 0 ? n : 0) {}

    Array(const Array& other) : m_refCounter(other.m_refCounter), m_data(other.m_data), m_size(other.m_size)
    {
        ref();
    }

    Array& operator=(const Array& other)
    {
        if (other.m_refCounter == m_refCounter)
            return *this;
        deref();
        m_refCounter = other.m_refCounter;
        m_data = other.m_data;
        m_size = other.m_size;
        ref();
        return *this;
    }

    // Not virtual: nothing derives from it, and a table pointer would cost every display
    // column (each holds one for its sample dots) 8 bytes to write.
    ~Array() { deref(); }

    T& operator[](const int& i) { return m_data[i]; }
    const T& operator[](const int& i) const { return m_data[i]; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    const int& count() const { return m_size; }

private:
    void ref()
    {
        if (m_refCounter)
            ++*m_refCounter;
    }
    void deref()
    {
        if (m_refCounter && --*m_refCounter == 0) {
            delete[] m_data;
            delete m_refCounter;
        }
    }

    int* m_refCounter;
    T* m_data;
    int m_size;
};

#endif // HALVOREN_ARRAY_H
