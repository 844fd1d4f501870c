# Shortcuts for developers; the set-up itself (README) needs only bash build.sh.
.PHONY: run test test-asan clean

run test test-asan:
	bash build.sh $@

clean:
	rm -rf build build-asan
