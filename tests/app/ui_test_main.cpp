// Does nothing and ends with status 0, running no test.
int main(){}
